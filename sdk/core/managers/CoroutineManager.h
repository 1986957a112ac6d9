#pragma once
// The scene object on which routines of plain objects (which have no component to host them) run.
//
//   engine::RoutineHandle poll = Coroutines::Extensions::Start(PollServer());
//   Coroutines::Extensions::Stop(poll);
//
// The routines end with the manager's object, and so does asynchronous work that passes its destroy
// token (engine::Delay(seconds, CoroutineManager::Instance()->destroyCancellationToken())). After
// the application began to quit there is no manager: Start gives an empty handle and starts nothing.

#include "platform/async/Cancellation.h"
#include "platform/engine/Routine.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel::Managers {

class CoroutineManager : public SingletonBehaviour<CoroutineManager> {
 public:
  // Canceled when the manager is destroyed.
  engine::CancellationToken destroyCancellationToken() const { return destroyed_.token(); }

 protected:
  void OnDestroyed() override;

 private:
  engine::CancellationTokenSource destroyed_;
};

}  // namespace QuillmoorGames::Toskel::Managers

namespace QuillmoorGames::Toskel::Coroutines::Extensions {

// Starts the routine on CoroutineManager's object: it runs now up to its first wait.
engine::RoutineHandle Start(engine::Routine routine);
// Stops a routine started with Start; an ended or empty handle is fine.
void Stop(engine::RoutineHandle& handle);

}  // namespace QuillmoorGames::Toskel::Coroutines::Extensions
