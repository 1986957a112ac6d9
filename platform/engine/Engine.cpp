// The frame loop and the engine's own state: systems, application events, scenes, lookups.

#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>

#include "platform/async/Task.h"
#include "platform/base/Log.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {
namespace {

// The most fixed steps one frame runs; a tiny step under a long frame drops the rest.
constexpr int kMaxFixedStepsPerFrame = 1000;

// The back of the stack is the current engine. An engine is pushed once when it is made and once
// more for each frame it is running, so one may appear twice: with A and then B made, a frame of A
// makes the stack A, B, A, and it returns to A, B afterwards.
std::vector<Engine*>& EngineStack() {
  static std::vector<Engine*> stack;
  return stack;
}

// The engine's share of its task scheduler: made with the engine, it hooks the drain into the
// frame loop and shuts the scheduler down when the engine destroys it.
class SchedulerLink {
 public:
  // The drain holds the scheduler as a bare pointer, so scheduler_ must stay declared before
  // drain_: it is then made first, and the drain's handle is dropped before the pointer to the
  // scheduler is released.
  explicit SchedulerLink(Engine& engine)
      : scheduler_(detail::MakeTaskScheduler([&engine] { return engine.time().realSecondsSinceStart; })),
        drain_(engine.AddSystem(FrameStage::Tasks, 0, [scheduler = scheduler_.get()] { detail::DrainTasks(*scheduler); })) {}
  SchedulerLink(SchedulerLink&&) = default;
  ~SchedulerLink() {
    // A link that was moved from has a null scheduler, so only the link that still owns one shuts
    // it down.
    if (scheduler_) detail::ShutDownTasks(*scheduler_);
  }
  const std::shared_ptr<detail::TaskScheduler>& scheduler() const { return scheduler_; }

 private:
  std::shared_ptr<detail::TaskScheduler> scheduler_;
  SystemHandle drain_;
};

// Asks for the scheduler anew at each call, so tasks follow whichever engine is current at that
// moment. Without an engine the result is null.
std::shared_ptr<detail::TaskScheduler> CurrentEnginesScheduler() {
  Engine* engine = Engine::Current();
  return engine ? EngineLocal<SchedulerLink>::Get(*engine).scheduler() : nullptr;
}

}  // namespace

// Get makes the link now instead of at its first use, so the drain is registered before the first
// frame. The constructor calls this before StartSceneLoading; as services are destroyed in reverse
// order, the scheduler outlives the scene loader.
void detail::StartTasks(Engine& engine) {
  SetTaskSchedulerSource(&CurrentEnginesScheduler);
  EngineLocal<SchedulerLink>::Get(engine);
}


// The engine goes on the stack before anything else, so code called from the rest of the
// constructor already finds it as current. The survivors' scene is added to scenes but not to
// sceneOrder, which keeps it out of scenes() and out of the choice of a new active scene.
Engine::Engine(ApplicationSettings settings) : impl_(std::make_unique<Impl>(*this)), application_(std::move(settings)) {
  EngineStack().push_back(this);
  auto survivors = std::make_unique<SceneData>();
  survivors->name = "KeepAcrossLoads";
  survivors_ = impl_->scenes.Add(std::move(survivors));
  activeScene_ = CreateScene("Untitled").id();

  // Keeps each handle in ownSystems, because a system is removed from its stage as soon as its
  // handle is dropped.
  auto own = [this](FrameStage stage, std::function<void()> pass) {
    impl_->ownSystems.push_back(AddSystem(stage, 0, std::move(pass)));
  };
  own(FrameStage::FixedStep,
      [this] { impl_->ForEachStarted(impl_->fixedStepList, &Component::OnFixedStep, "OnFixedStep"); });
  own(FrameStage::Update, [this] { impl_->ForEachStarted(impl_->updateList, &Component::OnUpdate, "OnUpdate"); });
  own(FrameStage::Routines, [this] { impl_->RunRoutines(WaitKind::None); });
  own(FrameStage::AfterUpdate,
      [this] { impl_->ForEachStarted(impl_->afterUpdateList, &Component::OnAfterUpdate, "OnAfterUpdate"); });
  own(FrameStage::GuiPass, [this] { impl_->ForEachStarted(impl_->guiPassList, &Component::OnGuiPass, "OnGuiPass"); });
  own(FrameStage::EndOfFrame, [this] { impl_->RunRoutines(WaitKind::EndOfFrame); });
  detail::StartTasks(*this);
  detail::StartSceneLoading(*this);
}

Engine::~Engine() {
  // Everything dies as if destroyed at a frame's end: OnDisabled, OnDestroyed, then the memory.
  std::vector<SceneId> order = impl_->sceneOrder;
  // The survivors' scene goes last, so objects kept across loads are destroyed after those of the
  // ordinary scenes. The loop walks a copy of the order and looks each scene up again, so it does
  // not depend on the list staying as it was.
  order.push_back(survivors_);
  for (SceneId id : order) {
    if (SceneData* scene = impl_->scenes.Find(id)) {
      // Taken out first, so that each root's detach does not search the whole list.
      std::vector<ObjectId> roots = std::move(scene->roots);
      scene->roots.clear();
      for (ObjectId root : roots) impl_->DestroyObjectNow(root);
    }
  }
  impl_->ProcessDestruction();
  for (RoutineId id : std::vector<RoutineId>(impl_->routineOrder)) impl_->Stop(id);
  // Removes every entry of this engine before its services go, so a service's destructor no longer
  // gets it from Current(). The services are reset by hand while impl_ and the other members still
  // exist.
  std::erase(EngineStack(), this);
  impl_->services.reset();  // in the reverse order of their making
}

Engine* Engine::Current() { return EngineStack().empty() ? nullptr : EngineStack().back(); }

// The assert stops debug builds; the abort does the same where asserts are compiled out, so the
// reference returned is never made from null.
Engine& Engine::Get() {
  Engine* engine = Current();
  assert(engine && "no engine is running");
  if (!engine) std::abort();
  return *engine;
}

void Engine::RunFrame(double realElapsedSeconds) {
  // The facades read the engine whose frame is running, also while another engine was made later.
  struct Running {
    explicit Running(Engine* engine) : engine(engine) { EngineStack().push_back(engine); }
    ~Running() {
      // Searches from the back, since a frame may have made another engine on top. If A's frame
      // made B, the stack is A, A, B: the second A is erased and A, B remains.
      auto last = std::find(EngineStack().rbegin(), EngineStack().rend(), engine);
      // A reverse iterator's base() points one element further on, so the iterator is advanced
      // first to erase the very element that was found.
      if (last != EngineStack().rend()) EngineStack().erase(std::next(last).base());
    }
    Engine* engine;
  } running(this);
  // A negative elapsed time counts as 0, so none of the clocks below runs backwards because of it.
  double real = std::max(0.0, realElapsedSeconds);
  time_.frameCount += 1;
  time_.realSecondsSinceStart += real;
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  // The cap applies before the scale, and only to scaled time. With 0.5 s elapsed, a maximum of
  // 0.1 and a scale of 2, deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
  time_.deltaTime = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  input_.BeginFrame();
  impl_->RunStage(FrameStage::Input);

  impl_->RunStarts();

  if (time_.fixedDeltaTime > 0) {
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    // Read the step anew each time: a OnFixedStep may change it.
    while (time_.fixedDeltaTime > 0 && time_.fixedAccumulator + 1e-9 >= time_.fixedDeltaTime) {
      if (++steps > kMaxFixedStepsPerFrame) {
        // Reached on the 1001st step. The time still owed is thrown away, so it does not carry
        // over and burden the next frame too.
        time_.fixedAccumulator = 0;
        break;
      }
      time_.fixedAccumulator -= time_.fixedDeltaTime;
      time_.fixedTime += time_.fixedDeltaTime;
      time_.fixedStepCount += 1;
      // While this is set, Time::deltaTime and Time::time give the fixed step's values. It is
      // cleared before the routines waiting for the step run, so those read the frame's values.
      time_.inFixedStep = true;
      for (FrameStage stage : {FrameStage::FixedStep, FrameStage::PrePhysics, FrameStage::Physics,
                               FrameStage::Contacts, FrameStage::PostPhysics}) {
        impl_->RunStage(stage);
      }
      time_.inFixedStep = false;
      impl_->RunRoutines(WaitKind::FixedStep);
    }
  } else {
    // With fixed steps turned off no time is saved up, so turning them on again does not set off a
    // burst of steps.
    time_.fixedAccumulator = 0;
  }

  impl_->RunStarts();
  for (FrameStage stage : {FrameStage::Update, FrameStage::Routines, FrameStage::Tasks, FrameStage::SceneLoading,
                           FrameStage::Animation, FrameStage::Tweens, FrameStage::AfterUpdate, FrameStage::GuiPass, FrameStage::PreRender,
                           FrameStage::EndOfFrame}) {
    impl_->RunStage(stage);
  }
  // Destructions that have come due are queued first, so they are carried out in this same frame,
  // after the end-of-frame routines.
  impl_->QueueDueDestroys();
  impl_->ProcessDestruction();
}

void Engine::RunFor(double seconds, double step) {
  // Runs whole frames only: 1 s in steps of 0.3 takes four frames and 1.2 s. The tolerance avoids
  // an extra frame through rounding. The step must be positive, or elapsed never reaches the end.
  for (double elapsed = 0; elapsed + 1e-9 < seconds; elapsed += step) RunFrame(step);
}

SystemHandle Engine::AddSystem(FrameStage stage, int priority, std::function<void()> system) {
  return SystemHandle(impl_->systems, impl_->systems->Add(stage, priority, std::move(system)));
}

void Engine::Impl::RunStage(FrameStage stage) {
  systems->Run(stage, [stage](const std::string& failure) {
    Log::Exception("Engine", std::string("A frame system of ") + StageName(stage) + " failed: " + failure);
  });
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  // Stored before anyone is told, so handlers read the new state and a nested call with the same
  // value returns at once. Components hear of it before the signal's listeners.
  paused_ = paused;
  impl_->ForEachEnabled([paused](Component* component) { component->OnAppPause(paused); },
                        "OnAppPause");
  applicationPauseChanged_.Emit(paused);
}

void Engine::SetApplicationFocused(bool focused) {
  // focused_ starts as true, so a first call with true tells no one.
  if (focused_ == focused) return;
  focused_ = focused;
  impl_->ForEachEnabled([focused](Component* component) { component->OnAppFocus(focused); },
                        "OnAppFocus");
  applicationFocusChanged_.Emit(focused);
}

void Engine::Quit() {
  if (quitting_) return;
  // Set before the handlers run, so an OnAppQuit that calls Quit again returns at once.
  quitting_ = true;
  quitRequested_ = true;
  impl_->ForEachEnabled([](Component* component) { component->OnAppQuit(); }, "OnAppQuit");
  quittingEvent_.Emit();
}

Scene Engine::CreateScene(std::string name, int buildIndex, std::string path, bool loaded) {
  auto data = std::make_unique<SceneData>();
  data->name = std::move(name);
  data->buildIndex = buildIndex;
  data->path = std::move(path);
  data->loaded = loaded;
  SceneId id = impl_->scenes.Add(std::move(data));
  impl_->sceneOrder.push_back(id);
  return Scene(id);
}

bool Engine::SetActiveScene(Scene scene) {
  SceneData* data = impl_->scenes.Find(scene.id());
  // The survivors' scene can never be active. Naming the scene that is already active succeeds
  // without raising the signal.
  if (!data || !data->loaded || scene.id() == survivors_) return false;
  if (scene.id() == activeScene_) return true;
  Scene previous(activeScene_);
  activeScene_ = scene.id();
  activeSceneChanged_.Emit(previous, scene);
  return true;
}

void Engine::MarkSceneLoaded(Scene scene) {
  if (SceneData* data = impl_->scenes.Find(scene.id())) data->loaded = true;
}

void Engine::UnloadScene(Scene scene) {
  SceneData* data = impl_->scenes.Find(scene.id());
  if (!data || scene.id() == survivors_) return;
  std::vector<ObjectId> roots = std::move(data->roots);
  data->roots.clear();
  for (ObjectId root : roots) impl_->DestroyObjectNow(root);
  // The scene is forgotten only after its roots have been destroyed. It must leave both scenes and
  // sceneOrder, as the loop below relies on every id in the order being found.
  impl_->scenes.Remove(scene.id());
  std::erase(impl_->sceneOrder, scene.id());
  // If no other scene is loaded, the active scene becomes empty and the signal is still raised.
  // The old scene passed to listeners has already been removed by then.
  if (activeScene_ == scene.id()) {
    activeScene_ = {};
    for (SceneId id : impl_->sceneOrder) {
      if (impl_->scenes.Find(id)->loaded) {
        activeScene_ = id;
        break;
      }
    }
    activeSceneChanged_.Emit(scene, Scene(activeScene_));
  }
}

std::vector<Scene> Engine::scenes() const {
  std::vector<Scene> result;
  for (SceneId id : impl_->sceneOrder) result.emplace_back(id);
  return result;
}

void Engine::KeepAcrossLoads(SceneObject object) {
  ObjectData* data = impl_->Object(object.id());
  if (!data) return;
  // A child belongs to the scene of its root, so only a root can change scene by itself.
  if (data->parent.valid()) {
    Log::Warning("Engine", "KeepAcrossLoads only works for root objects (" + data->name + ")");
    return;
  }
  MoveObjectToScene(object, Scene(survivors_));
}

void Engine::MoveObjectToScene(SceneObject object, Scene scene) {
  ObjectData* data = impl_->Object(object.id());
  SceneData* target = impl_->scenes.Find(scene.id());
  if (!data || !target || data->parent.valid() || data->scene == scene.id()) return;
  // Detaching comes first, while the object still names its old scene. Then the whole subtree is
  // given the new scene, and the object joins the end of the target's roots, so the lists and the
  // objects' own scene agree.
  impl_->Detach(object.id());
  impl_->SetSceneOfSubtree(object.id(), scene.id());
  target->roots.push_back(object.id());
}

void Engine::BeginConstruction() { impl_->constructionDepth += 1; }

void Engine::EndConstruction() {
  // An end without a begin is ignored, and the depth never drops below 0. With two batches open,
  // the first end lowers the depth to 1 and returns; the second does the work.
  if (impl_->constructionDepth == 0 || --impl_->constructionDepth > 0) return;
  std::vector<ObjectId> made = std::exchange(impl_->constructed, {});
  for (ObjectId id : made) {
    // Cleared for the whole batch before any object awakes, so the first one to awake can already
    // find the others with FindFirstOfType, which skips objects under construction.
    if (ObjectData* data = impl_->Object(id)) data->constructing = false;
  }
  for (ObjectId id : made) {
    // Looked up again, since an object awoken earlier in this loop may have destroyed or
    // deactivated this one.
    ObjectData* data = impl_->Object(id);
    if (data && data->activeInHierarchy && !data->destroying) impl_->AwakenAndEnable(id);
  }
}

// Walks the per-type lists and merges what they give. `found` must come in empty, because the
// choice of the first covers everything in it.
void Engine::CollectOfType(bool (*matches)(const Component&), bool includeInactive, bool firstOnly,
                           std::vector<Component*>& found) const {
  int listsFound = 0;
  for (std::size_t typeNumber = 0; typeNumber < impl_->byType.size(); ++typeNumber) {
    const std::size_t before = found.size();
    bool asked = false;
    for (ComponentId id : impl_->byType[typeNumber]) {
      Component* component = impl_->Resolve(id);
      if (!component) continue;
      // One type per list but the first (types not known), so one answer holds for the whole list.
      if (typeNumber == 0 || !asked) {
        asked = true;
        if (!matches(*component)) {
          if (typeNumber == 0) continue;
          break;
        }
      }
      ObjectData* owner = impl_->Object(component->owner_);
      SceneData* scene = owner ? impl_->scenes.Find(owner->scene) : nullptr;
      if (!owner || owner->constructing || !scene || !scene->loaded) continue;
      if (!includeInactive && !owner->activeInHierarchy) continue;
      found.push_back(component);
      // Ends only this list; the other lists may still hold an earlier component, which is settled
      // below.
      if (firstOnly) break;
    }
    if (found.size() > before) ++listsFound;
  }
  // A single list is already in creation order. With several, the sequence numbers decide: if one
  // type gives number 12 and another gives 7, the first of them all is 7.
  if (listsFound <= 1) return;
  auto earlier = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
  if (firstOnly) {
    Component* first = *std::min_element(found.begin(), found.end(), earlier);
    found.assign(1, first);
  } else {
    std::sort(found.begin(), found.end(), earlier);
  }
}

std::size_t Engine::tickingCount(FrameStage stage) const {
  switch (stage) {
    case FrameStage::FixedStep: return impl_->fixedStepList.entries.size();
    case FrameStage::Update: return impl_->updateList.entries.size();
    case FrameStage::AfterUpdate: return impl_->afterUpdateList.entries.size();
    case FrameStage::GuiPass: return impl_->guiPassList.entries.size();
    default: return 0;
  }
}

// Numbers start at 1, which leaves list 0 of byType for components whose type is not known. The
// atomic counter keeps numbers distinct even across threads.
std::uint32_t detail::NextComponentTypeNumber() {
  static std::atomic<std::uint32_t> next{0};
  return ++next;
}

std::size_t Engine::objectCount() const { return impl_->objects.size(); }
std::size_t Engine::componentCount() const { return impl_->components.size(); }
std::size_t Engine::routineCount() const { return impl_->routines.size(); }

}  // namespace engine
