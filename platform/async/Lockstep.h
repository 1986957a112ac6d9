#pragma once
// Lockstep frames, for a host that steps the engine on a virtual clock and waits between frames
// until the workers and other threads are idle: what those threads hand the main thread during a
// frame would otherwise run in that frame or the next, as the race goes. Held, it waits until the
// host releases it between frames, so every run sees each answer at the same frame.

#include <functional>

namespace engine::lockstep {

// Main-thread work posted from other threads waits for ReleaseOtherThreadsPosts, and work the
// main thread gives the workers waits for StartHeldWork (or for the main thread to block on a
// task); false lets both through again, at once. The current engine's; on its main thread.
void HoldOtherThreadsPosts(bool hold);
// Starts the worker jobs held since the last call.
void StartHeldWork();
// Lets what was held run in the main thread's next task drain.
void ReleaseOtherThreadsPosts();
// Whether some engine holds other threads' posts now. Any thread.
bool Holding();
// For queues of their own that other threads fill: on another thread while posts are held, takes
// `work` into the held posts (to run on the main thread after the next release) and gives true;
// otherwise leaves it and gives false. Any thread.
bool PostIfHeld(std::function<void()>& work);

}  // namespace engine::lockstep
