// Scene loading: the build list, the queue of background operations and activation.

#include "platform/engine/Scenes.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/detail/Content.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {

namespace detail {
// Turns a build index, name or path into a scene, either at once or through a queue that advances
// one step per frame. The static Scenes calls look the key up in the build list, then hand the
// index to the engine's SceneLoader, which pairs a not yet loaded Scene with an operation state.
// Step works on the front of the queue and ends in Activate or Finish, while LoadNow goes to
// Activate without queueing. The state is shared by pointer between the queue and the
// SceneLoadOperation handles, so what Step writes is what callers read.
struct SceneOperationState {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  SceneLoadMode mode = SceneLoadMode::Single;
  Scene scene;
  std::string name;
  // Steps already taken by a load, from 0 up to kLoadSteps. It doubles as the index into
  // kLoadProgress, so the first step reports entry 0.
  int steps = 0;
  float progress = 0;
  // The defaults describe an operation that never ran: done, failed and with an error text.
  // NewOperation must reset all three for real work, while Failed relies on them.
  bool done = true;
  bool failed = true;
  std::string error = "no operation";
  bool allowActivation = true;
  // The parsed scene file, set by the first step and held until activation has built the objects
  // from it.
  std::shared_ptr<ObjectFile> file;
  Signal<void()> completed;
};
}  // namespace detail

namespace {

using detail::SceneOperationState;
using OperationPointer = std::shared_ptr<SceneOperationState>;

constexpr std::string_view kTag = "Scenes";
// The progress after each step of a load; the last is where it waits for its activation. That one
// is the float just above 0.9f: 0.9f itself is below the double 0.9, and a caller that waits for
// `progress() >= 0.9` would wait for ever.
constexpr float kLoadProgress[] = {0.3f, 0.6f, 0.90000004f};
constexpr int kLoadSteps = int(std::size(kLoadProgress));

std::string ScenePath(const std::string& name) { return "Scenes/" + name + ".json"; }

// Starts the state as pending, with the "no operation" defaults taken back, so that isDone() is
// false while it waits in the queue.
OperationPointer NewOperation(SceneOperationState::Kind kind, SceneLoadMode mode) {
  auto state = std::make_shared<SceneOperationState>();
  state->kind = kind;
  state->mode = mode;
  state->done = false;
  state->failed = false;
  state->error.clear();
  return state;
}

// Ends an operation that does not go through Activate. A failed one keeps the progress it had
// reached, and done is set before the signal so that handlers already see isDone().
void Finish(SceneOperationState& operation) {
  operation.done = true;
  if (!operation.failed) operation.progress = 1;
  operation.completed.Emit();
}

// Makes an operation that is over before it is returned, for requests that can't be queued. It
// never reaches the loader, so Step does not see it.
SceneLoadOperation Failed(std::string error) {
  Log::Error(kTag, error);
  auto state = std::make_shared<SceneOperationState>();
  state->error = std::move(error);
  return SceneLoadOperation(state);
}

// One engine's build list, its queue of operations, and the frame step that runs them.
class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine)
      : engine_(engine), step_(engine.AddSystem(FrameStage::SceneLoading, 0, [this] { Step(); })) {}

  Signal<void(Scene, SceneLoadMode)> sceneLoaded;

  // Reads the list at first use. The index handed to QueueLoad and LoadNow must have been checked
  // against this list, since they subscript it unchecked.
  const std::vector<std::string>& names() {
    if (!listRead_) ReadBuildList();
    return names_;
  }

  // Matches either form of an entry, "Game" or "Scenes/Game.json", with case counting. If an entry
  // is listed twice, the lower index wins.
  int IndexOf(std::string_view nameOrPath) {
    const std::vector<std::string>& list = names();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] == nameOrPath || ScenePath(list[i]) == nameOrPath) return int(i);
    }
    return -1;
  }

  // Makes the scene, not loaded yet, and queues its load.
  SceneLoadOperation QueueLoad(int index, SceneLoadMode mode) {
    OperationPointer operation = NewOperation(SceneOperationState::Kind::Load, mode);
    operation->name = names()[std::size_t(index)];
    operation->scene = engine_.CreateScene(operation->name, index, ScenePath(operation->name), false);
    queue_.push_back(operation);
    return SceneLoadOperation(operation);
  }

  SceneLoadOperation QueueUnload(Scene scene) {
    // The mode is a filler here: Step does not look at it for an unload.
    OperationPointer operation = NewOperation(SceneOperationState::Kind::Unload, SceneLoadMode::Single);
    operation->scene = scene;
    operation->name = scene.name();
    queue_.push_back(operation);
    return SceneLoadOperation(operation);
  }

  Scene LoadNow(int index, SceneLoadMode mode) {
    OperationPointer operation = NewOperation(SceneOperationState::Kind::Load, mode);
    operation->name = names()[std::size_t(index)];
    // The file is read before the scene is created, so a failure leaves no empty scene to take
    // back. This call does not wait for queued operations, even when one of them is held before
    // activation.
    if (!ReadFile(*operation)) return {};
    operation->scene = engine_.CreateScene(operation->name, index, ScenePath(operation->name), false);
    Activate(*operation);
    return operation->scene;
  }

 private:
  void ReadBuildList() {
    // Set before reading, so a missing or damaged list is reported once and then stays empty
    // instead of being read again at each lookup.
    listRead_ = true;
    const std::string file = "Scenes/BuildList.json";
    std::optional<std::string> text = detail::ReadTextFile(detail::ContentFile(file));
    if (!text) {
      Log::Error(kTag, file + " is missing; no scene can be loaded");
      return;
    }
    std::optional<Json> document = detail::ParseJson(*text, file);
    if (!document) return;
    // find is only used on an object; for other JSON the end iterator stands in and the next line
    // makes the list invalid.
    auto scenes = document->is_object() ? document->find("scenes") : document->end();
    bool valid = document->is_object() && scenes != document->end() && scenes->is_array();
    for (std::size_t i = 0; valid && i < scenes->size(); ++i) {
      const Json& entry = (*scenes)[i];
      valid = entry.is_string() && BuiltinResources::IsResourcePath(entry.get_ref<const std::string&>());
      if (valid) names_.push_back(entry.get<std::string>());
    }
    // One bad entry discards the whole list. Of three entries with the second one bad, the first
    // is dropped too, so the count is 0 and not 1.
    if (!valid) {
      names_.clear();
      Log::Error(kTag, file + " must hold {\"scenes\": [names of files in Scenes/]}; no scene can be loaded");
    }
  }

  bool ReadFile(SceneOperationState& operation) {
    const std::string path = ScenePath(operation.name);
    std::optional<std::string> text = detail::ReadTextFile(detail::ContentFile(path));
    std::optional<Json> document = text ? detail::ParseJson(*text, path) : std::nullopt;
    // A null file stands for three failures: no text, text that is not JSON, and JSON that
    // ObjectFile rejects. The message separates only the first, as missing, from the other two, as
    // damaged.
    operation.file = document ? ObjectFile::Read(*document, path) : nullptr;
    if (operation.file) return true;
    operation.failed = true;
    operation.error = "Can't load scene \"" + operation.name + "\": " + path + (text ? " is damaged" : " is missing");
    Log::Error(kTag, operation.error);
    return false;
  }

  void Step() {
    if (queue_.empty()) return;
    // A copy of the pointer, not a reference into the queue, keeps the operation alive after
    // pop_front even if the caller dropped its handle.
    OperationPointer operation = queue_.front();
    if (operation->kind == SceneOperationState::Kind::Unload) {
      // The operation leaves the queue before its signal is raised, so a handler that queues more
      // work does not find this one still in front.
      queue_.pop_front();
      // The scene may have gone while the unload waited, for example through a single mode load
      // ahead of it. That still counts as a successful unload.
      if (operation->scene) engine_.UnloadScene(operation->scene);
      Finish(*operation);
      return;
    }
    if (operation->steps < kLoadSteps) {
      // Only the first step does real work; the next two just raise the progress. An allowed load
      // therefore spends three frames at the front on steps and activates in the fourth.
      if (operation->steps == 0 && !ReadFile(*operation)) {
        queue_.pop_front();
        // The scene made when the load was queued has to be removed again, and the handle emptied,
        // so the failed operation does not point to a scene that never loads.
        engine_.UnloadScene(operation->scene);
        operation->scene = {};
        Finish(*operation);
        return;
      }
      operation->progress = kLoadProgress[operation->steps++];
      return;
    }
    // Returning without popping is what holds the queue: the same operation is looked at again
    // next frame, and those behind it do not move.
    if (!operation->allowActivation) return;
    queue_.pop_front();
    // The scene was created at queue time and can be removed before its turn comes, so it is
    // checked again before anything is built in it.
    if (!operation->scene) {
      operation->failed = true;
      operation->error = "Scene \"" + operation->name + "\" was unloaded before it was activated";
      Log::Error(kTag, operation->error);
      Finish(*operation);
      return;
    }
    Activate(*operation);
  }

  void Activate(SceneOperationState& operation) {
    Scene scene = operation.scene;
    // The new objects are made first and woken last, after the scenes they replace are gone.
    engine_.BeginConstruction();
    InstantiateAll(*operation.file, scene);
    // Marked as loaded before it is made active and before the others are unloaded, so a loaded
    // scene exists throughout the switch.
    engine_.MarkSceneLoaded(scene);
    if (operation.mode == SceneLoadMode::Single) {
      engine_.SetActiveScene(scene);
      for (Scene other : engine_.scenes()) {
        // Scenes that are not loaded yet belong to loads still in the queue and are left alone, so
        // those loads can activate later.
        if (other != scene && other.isLoaded()) engine_.UnloadScene(other);
      }
    } else if (!engine_.activeScene().isLoaded()) {
      engine_.SetActiveScene(scene);
    }
    engine_.EndConstruction();
    // Callers may keep the operation for long; the parsed file is of no use after this point.
    operation.file.reset();
    Log::Info(kTag, "Loaded scene \"" + operation.name + "\"");
    // State first, then signals: handlers of both signals see a finished operation. The
    // engine-wide sceneLoaded comes before the operation's own completed.
    operation.done = true;
    operation.progress = 1;
    sceneLoaded.Emit(scene, operation.mode);
    operation.completed.Emit();
  }

  Engine& engine_;
  bool listRead_ = false;
  std::vector<std::string> names_;
  std::deque<OperationPointer> queue_;
  // Declared last, so it is made after the queue and the list that Step uses and destroyed before
  // them.
  SystemHandle step_;
};

SceneLoader& Loader() { return EngineLocal<SceneLoader>::Get(); }

}  // namespace

void detail::StartSceneLoading(Engine& engine) { EngineLocal<SceneLoader>::Get(engine); }

namespace {

// The build index of a scene, or -1 with the reason in `error`.
int Find(int buildIndex, std::string& error) {
  // With two scenes in the list, 0 and 1 pass; 2 and -1 give an error that names the count.
  int count = int(Loader().names().size());
  if (buildIndex >= 0 && buildIndex < count) return buildIndex;
  error = "Can't load scene " + std::to_string(buildIndex) + ": the build list has " + std::to_string(count) +
          (count == 1 ? " scene" : " scenes");
  return -1;
}

int Find(std::string_view nameOrPath, std::string& error) {
  int index = Loader().IndexOf(nameOrPath);
  if (index < 0) error = "Can't load scene \"" + std::string(nameOrPath) + "\": it is not in the build list";
  return index;
}

// Key picks the Find overload, int or string_view, so both public forms share one path. Failed
// logs the error, so it is not logged here.
template <class Key>
SceneLoadOperation LoadAsync(Key key, SceneLoadMode mode) {
  std::string error;
  int index = Find(key, error);
  return index < 0 ? Failed(std::move(error)) : Loader().QueueLoad(index, mode);
}

template <class Key>
Scene LoadNow(Key key, SceneLoadMode mode) {
  std::string error;
  int index = Find(key, error);
  if (index >= 0) return Loader().LoadNow(index, mode);
  // There is no operation to carry the reason back, so the log line is the only place it appears.
  Log::Error(kTag, error);
  return {};
}

}  // namespace

// ---- SceneLoadOperation ----

float SceneLoadOperation::progress() const { return state_ ? state_->progress : 0; }
bool SceneLoadOperation::isDone() const { return !state_ || state_->done; }
bool SceneLoadOperation::failed() const { return !state_ || state_->failed; }
const std::string& SceneLoadOperation::error() const {
  static const std::string none = "no operation";
  return state_ ? state_->error : none;
}
bool SceneLoadOperation::activationAllowed() const { return state_ && state_->allowActivation; }
void SceneLoadOperation::setActivationAllowed(bool allow) {
  if (state_) state_->allowActivation = allow;
}
Scene SceneLoadOperation::scene() const { return state_ ? state_->scene : Scene(); }
Sink<void()> SceneLoadOperation::completed() {
  // An empty handle gets a state of its own so that the returned sink has a signal to refer to.
  // Its defaults keep isDone(), failed() and error() answering as before.
  if (!state_) state_ = std::make_shared<SceneOperationState>();
  return state_->completed;
}

void SceneLoadOperation::await_suspend(Routine::Handle waiting) const {
  // The condition captures the state and not this handle, so awaiting a temporary works. An empty
  // handle counts as done.
  detail::BeginWait(waiting, WaitKind::Condition, 0, [state = state_] { return !state || state->done; });
}

// ---- Scenes ----

int Scenes::buildListCount() { return int(Loader().names().size()); }

std::string Scenes::GetScenePathByBuildIndex(int buildIndex) {
  const std::vector<std::string>& names = Loader().names();
  return buildIndex >= 0 && buildIndex < int(names.size()) ? ScenePath(names[std::size_t(buildIndex)]) : std::string();
}

int Scenes::GetBuildIndex(std::string_view nameOrPath) { return Loader().IndexOf(nameOrPath); }

SceneLoadOperation Scenes::LoadSceneInBackground(int buildIndex, SceneLoadMode mode) { return LoadAsync(buildIndex, mode); }
SceneLoadOperation Scenes::LoadSceneInBackground(std::string_view nameOrPath, SceneLoadMode mode) {
  return LoadAsync(nameOrPath, mode);
}
Scene Scenes::LoadScene(int buildIndex, SceneLoadMode mode) { return LoadNow(buildIndex, mode); }
Scene Scenes::LoadScene(std::string_view nameOrPath, SceneLoadMode mode) { return LoadNow(nameOrPath, mode); }

SceneLoadOperation Scenes::UnloadSceneInBackground(Scene scene) {
  if (!scene.isLoaded()) {
    // A scene that is valid but not loaded is one whose load is still queued, and can be named;
    // otherwise there is no name to give.
    std::string what = scene ? "\"" + scene.name() + "\", which is still loading" : "a scene that is not loaded";
    return Failed("Can't unload " + what);
  }
  return Loader().QueueUnload(scene);
}

Scene Scenes::GetActiveScene() { return Engine::Get().activeScene(); }
bool Scenes::SetActiveScene(Scene scene) { return Engine::Get().SetActiveScene(scene); }

int Scenes::sceneCount() {
  // Counts by the same test that GetSceneAt uses, so indices from 0 to the count minus one find a
  // scene there.
  std::vector<Scene> scenes = Engine::Get().scenes();
  return int(std::count_if(scenes.begin(), scenes.end(), [](Scene scene) { return scene.isLoaded(); }));
}

Scene Scenes::GetSceneAt(int index) {
  int at = 0;
  for (Scene scene : Engine::Get().scenes()) {
    // The position advances only past loaded scenes, because && skips at++ for the others. With A
    // loaded, B still loading and C loaded, index 1 gives C. A negative index matches nothing.
    if (scene.isLoaded() && at++ == index) return scene;
  }
  return {};
}

Scene Scenes::GetSceneByBuildIndex(int buildIndex) {
  for (Scene scene : Engine::Get().scenes()) {
    // The same entry can be loaded more than once additively; the first in the engine's order is
    // returned.
    if (scene.isLoaded() && scene.buildIndex() == buildIndex) return scene;
  }
  return {};
}

Scene Scenes::GetSceneByName(std::string_view name) {
  for (Scene scene : Engine::Get().scenes()) {
    if (scene.isLoaded() && (scene.name() == name || scene.path() == name)) return scene;
  }
  return {};
}

Sink<void(Scene, Scene)> Scenes::activeSceneChanged() { return Engine::Get().activeSceneChanged(); }
Sink<void(Scene, SceneLoadMode)> Scenes::sceneLoaded() { return Loader().sceneLoaded; }

}  // namespace engine
