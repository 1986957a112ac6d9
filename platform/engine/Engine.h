#pragma once
// The engine: owner of every scene object, component, routine and scene, and the frame loop.
//
// One Engine is current at a time: the one whose frame is running, else the one made last. The
// static facades (Time, Input, Application, SceneObject::Find, handles, ...) are thin sugar over
// it; services take the Engine& they belong to when they are made (EngineLocal). The app makes one
// at start and drops it at exit; every test makes its own. Handles of one engine read as empty in
// any other (Handle.h).
//
//   engine::Engine engine;                 // becomes current
//   auto object = engine::SceneObject::Create("Player");
//   engine.RunFrame(1.0 / 60);             // one frame with that much real time elapsed
//
// The frame (RunFrame; the stages and what runs in each are in FrameStage.h):
//   time advances; input takes the events fed since the last frame      Input
//   OnStart for components enabled since the last frame
//   each fixed step from scaled time                                     FixedStep .. PostPhysics
//     (OnFixedStep, then the physics slots), then routines waiting for the step
//   OnStart for components enabled during the fixed steps
//   OnUpdate                                                             Update
//   routines (next frame, seconds, real seconds, conditions, others)    Routines
//   task continuations, scene loading, animation, tweens                 Tasks .. Tweens
//   OnAfterUpdate                                                        AfterUpdate
//   OnGuiPass (the immediate-mode GUI pass)                              GuiPass
//   systems that prepare what is drawn                                   PreRender
//   routines waiting for the end of the frame                            EndOfFrame
//   destruction of everything destroyed during the frame (OnDisabled, OnDestroyed, handles empty)
//
// Services: the engine's own (the task scheduler, then the scene loader) are made with it in that
// order; the other layers' (EngineLocal) are made on first use, and where they run in the frame is
// their stage's business, not the order they were made in.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameStage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/base/Signal.h"
#include "platform/engine/Time.h"

namespace engine {

class Engine {
 public:
  explicit Engine(ApplicationSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine: the one running a frame, else the last one made. Get() is a programmer
  // error without one.
  static Engine* Current();
  static Engine& Get();

  // One frame with `realElapsedSeconds` of real time since the previous one.
  void RunFrame(double realElapsedSeconds);
  // Frames of `step` seconds until `seconds` of real time have passed (tests).
  void RunFor(double seconds, double step = 1.0 / 60);

  // Runs `system` in `stage` each frame (each fixed step for the fixed stages) at `priority`,
  // lower first, until the handle is dropped. See FrameStage.h.
  SystemHandle AddSystem(FrameStage stage, int priority, std::function<void()> system);

  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  ApplicationSettings& application() { return application_; }
  const DeviceClock& clock() const { return *clock_; }
  // Replaces the device clock; the engine does not own it. nullptr restores the system clock.
  void SetClock(const DeviceClock* clock) { clock_ = clock ? clock : &systemClock_; }

  // Application events. Pause and focus reach every enabled component of an active object.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  bool applicationPaused() const { return paused_; }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // What the app does when it quits: isQuitting turns true, OnAppQuit reaches every enabled
  // component of an active object, then `quitting` is raised. Runs once.
  void Quit();
  bool isQuitting() const { return quitting_; }
  Sink<void(bool)> applicationPauseChanged() { return applicationPauseChanged_; }
  Sink<void(bool)> applicationFocusChanged() { return applicationFocusChanged_; }
  Sink<void()> quitting() { return quittingEvent_; }
  std::vector<std::string>& openedUrls() { return openedUrls_; }

  // Scenes.
  Scene CreateScene(std::string name, int buildIndex = -1, std::string path = {}, bool loaded = true);
  Scene activeScene() const { return Scene(activeScene_); }
  bool SetActiveScene(Scene scene);  // false for an invalid or not yet loaded scene
  void MarkSceneLoaded(Scene scene);
  // Destroys the scene's objects at once and forgets the scene. The active scene passes to the
  // first other loaded scene.
  void UnloadScene(Scene scene);
  std::vector<Scene> scenes() const;  // loaded and loading, in creation order, without the survivors' scene
  Scene survivorsScene() const { return Scene(survivors_); }
  void KeepAcrossLoads(SceneObject object);
  void MoveObjectToScene(SceneObject object, Scene scene);
  // Raised with the old and the new active scene.
  Sink<void(Scene, Scene)> activeSceneChanged() { return activeSceneChanged_; }

  // Construction batches: while one is open, new components and activations are not awoken; at
  // the end of the outermost batch every object made in it is awoken in creation order, as if it
  // had been made whole at once. For loaders that build trees and then set fields.
  void BeginConstruction();
  void EndConstruction();

  // Components across the loaded scenes (survivors included), in creation order. Each type keeps
  // its own list, so the cost goes with what is found, not with every component there is.
  template <class T>
  T* FindFirstOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAllOfType(bool includeInactive = false) const;

  // Counts, for tests and benchmarks.
  std::size_t objectCount() const;
  std::size_t componentCount() const;
  std::size_t routineCount() const;
  // Components in the list of FixedStep, Update, AfterUpdate or GuiPass (0 for other stages).
  std::size_t tickingCount(FrameStage stage) const;

  // Internal: used by handles and routines.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  // The live components of the loaded scenes that `matches`, in creation order.
  void CollectOfType(bool (*matches)(const Component&), bool includeInactive, bool firstOnly,
                     std::vector<Component*>& found) const;

  std::unique_ptr<Impl> impl_;
  TimeState time_;
  InputState input_;
  ApplicationSettings application_;
  DeviceClock systemClock_;
  const DeviceClock* clock_ = &systemClock_;
  std::vector<std::string> openedUrls_;
  SceneId activeScene_;
  SceneId survivors_;
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool quitting_ = false;
  Signal<void(bool)> applicationPauseChanged_;
  Signal<void(bool)> applicationFocusChanged_;
  Signal<void()> quittingEvent_;
  Signal<void(Scene, Scene)> activeSceneChanged_;
};

template <class T>
T* Engine::FindFirstOfType(bool includeInactive) const {
  std::vector<Component*> found;
  CollectOfType(&detail::IsA<T>, includeInactive, true, found);
  return found.empty() ? nullptr : detail::AsA<T>(found.front());
}

template <class T>
std::vector<T*> Engine::FindAllOfType(bool includeInactive) const {
  std::vector<Component*> components;
  CollectOfType(&detail::IsA<T>, includeInactive, false, components);
  std::vector<T*> found;
  found.reserve(components.size());
  for (Component* component : components) found.push_back(detail::AsA<T>(component));
  return found;
}

// The current engine's scene-wide lookups, for code that has no Engine& at hand.
template <class T>
T* FindFirstOfType(bool includeInactive = false) {
  Engine* engine = Engine::Current();
  return engine ? engine->FindFirstOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindAllOfType(bool includeInactive = false) {
  Engine* engine = Engine::Current();
  return engine ? engine->FindAllOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
