#pragma once
// Loading scenes from the build list, in the background, with activation that can be held.
//
// The build list is content/Scenes/BuildList.json; its entries are scene files by index:
//   { "scenes": ["Loading", "Game"] }          // index 0 is content/Scenes/Loading.json, ...
// A scene file is an object file (ObjectFile.h); its roots become the scene's roots. A scene's name
// is its entry ("Game"), its path "Scenes/Game.json".
//
//   engine::SceneLoadOperation load = engine::Scenes::LoadSceneInBackground(1);   // single mode
//   load.setActivationAllowed(false);
//   ... load.progress() rises over the next frames to 0.9 and stays there ...
//   load.setActivationAllowed(true);   // the next frame activates the scene; then isDone()
//   co_await load;                        // in a routine: until the load is done or has failed
//
// Frame by frame (the work runs in the SceneLoading stage, after the task drain): the call makes the scene,
// not yet loaded, and queues the load. Each frame the first operation of the queue takes one step:
// a load reads its file in the first step and goes 0.3, 0.6, 0.9 (a hair above, so that both
// `progress() >= 0.9f` and `>= 0.9` hold there); at 0.9 it waits until activation
// is allowed, and the frame after that it activates: the objects are made and woken, the scene is
// loaded, and in single mode it becomes the active scene (activeSceneChanged with the old and the
// new one) and every other loaded scene is unloaded, all but the objects marked with
// KeepAcrossLoads. Then progress is 1, isDone is true, sceneLoaded is raised and the operation's
// completed signal. Operations run one after another: a load held at 0.9 holds the ones behind it.
// An unload takes one step. An unknown index or name fails at once, a missing or damaged scene file
// in the first step: an Error line, the operation done with failed() and its error, nothing changed.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/base/Signal.h"

namespace engine {

enum class SceneLoadMode { Single, Additive };

namespace detail {
struct SceneOperationState;
}

// A load or unload of a scene under way. Copies share the operation. A default-made one is done
// and failed.
class SceneLoadOperation {
 public:
  SceneLoadOperation() = default;
  explicit SceneLoadOperation(std::shared_ptr<detail::SceneOperationState> state) : state_(std::move(state)) {}

  float progress() const;
  bool isDone() const;
  // Done without doing its work; error() says why.
  bool failed() const;
  const std::string& error() const;
  // True by default. While false a load stops at 0.9.
  bool activationAllowed() const;
  void setActivationAllowed(bool allow);
  // The scene loaded or unloaded (empty once a failed load dropped it).
  Scene scene() const;
  // Raised once, when the operation is done or has failed.
  Sink<void()> completed();

  bool await_ready() const noexcept { return isDone(); }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<detail::SceneOperationState> state_;
};

class Scenes {
 public:
  // The build list.
  static int buildListCount();
  // "Scenes/Game.json"; empty outside the list.
  static std::string GetScenePathByBuildIndex(int buildIndex);
  // The index of a name ("Game") or path ("Scenes/Game.json") in the list; -1 when not there.
  static int GetBuildIndex(std::string_view nameOrPath);

  static SceneLoadOperation LoadSceneInBackground(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);
  static SceneLoadOperation LoadSceneInBackground(std::string_view nameOrPath, SceneLoadMode mode = SceneLoadMode::Single);
  // Loads and activates at once, within the call (the first scene at start-up). Empty on failure.
  static Scene LoadScene(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);
  static Scene LoadScene(std::string_view nameOrPath, SceneLoadMode mode = SceneLoadMode::Single);
  // Unloads a loaded scene in the background. A scene not loaded (or still loading) fails.
  static SceneLoadOperation UnloadSceneInBackground(Scene scene);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  // Loaded scenes (not those still loading, not the survivors' scene), in the order they were made.
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByBuildIndex(int buildIndex);
  static Scene GetSceneByName(std::string_view name);

  // The engine's activeSceneChanged (old scene, new scene).
  static Sink<void(Scene, Scene)> activeSceneChanged();
  // Raised when a scene has been activated, after its objects woke.
  static Sink<void(Scene, SceneLoadMode)> sceneLoaded();
};

}  // namespace engine
