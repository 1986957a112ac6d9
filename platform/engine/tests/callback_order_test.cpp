/*
 * Drives a real Engine frame by frame with components that write down each callback they get, then
 * compares that log with the exact order expected. A table of small scenarios covers the life of
 * one component; the tests after it cover parents and children, chains that never end, exceptions,
 * delayed destruction and deactivation inside a fixed step. The probes keep a pointer to the log
 * and are still called while the engine is torn down, so a test declares its log before its
 * engine. SceneObject::Create takes no engine, so the Engine has to exist before the scene is
 * built.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/tests/Probe.h"

namespace engine {
namespace {

using testing::CallLog;
using testing::Probe;

// Frames of 0.02 s run exactly one fixed step each with the default fixed step.
constexpr double kFrame = 0.02;

// Keeps the entries in their order, so the result is still a sequence. The scenario with a "host"
// probe needs this to leave the host's own callbacks out of the comparison.
CallLog Only(const CallLog& log, const std::string& name) {
  CallLog result;
  for (const auto& entry : log) {
    if (entry.first == name) result.push_back(entry);
  }
  return result;
}

std::vector<std::string> Callbacks(const CallLog& log) {
  std::vector<std::string> result;
  for (const auto& entry : log) result.push_back(entry.second);
  return result;
}

// A scenario gets an empty log and an engine that already exists. The expected list holds just the
// entries logged under "p", including the markers that a scenario writes itself to show where a
// frame begins.
struct OrderCase {
  const char* name;
  std::function<void(CallLog&)> scenario;
  std::vector<std::string> expected;
};

TEST(CallbackOrder, FollowsTheFrameOrder) {
  const std::vector<OrderCase> cases = {
      {"created active, two frames",
       [](CallLog& log) {
         // Create and enable callbacks come from AddComponent itself, while OnStart waits for the
         // first frame. The second frame repeats the step callbacks but not OnStart.
         SceneObject::Create("a").AddComponent<Probe>(&log, "p");
         Engine::Get().RunFrame(kFrame);
         Engine::Get().RunFrame(kFrame);
       },
       {"OnCreate", "OnEnabled", "OnStart", "OnFixedStep", "OnUpdate", "OnAfterUpdate", "OnFixedStep", "OnUpdate", "OnAfterUpdate"}},
      {"created on an inactive object, activated later",
       [](CallLog& log) {
         SceneObject object = SceneObject::Create("a");
         // Deactivating before the component is added holds back even OnCreate: the marker written
         // after the first frame is the first entry in the log.
         object.SetActive(false);
         object.AddComponent<Probe>(&log, "p");
         Engine::Get().RunFrame(kFrame);
         log.emplace_back("p", "--activate--");
         object.SetActive(true);
         Engine::Get().RunFrame(kFrame);
       },
       {"--activate--", "OnCreate", "OnEnabled", "OnStart", "OnFixedStep", "OnUpdate", "OnAfterUpdate"}},
      {"disabled component: awoken but not enabled or started",
       [](CallLog& log) {
         SceneObject object = SceneObject::Create("a");
         object.SetActive(false);
         // The object must be inactive here, or AddComponent would run OnEnabled before
         // setEnabled(false) could prevent it. Two frames run but only one set of step callbacks
         // is expected, which shows that the disabled probe got none in the first.
         object.AddComponent<Probe>(&log, "p")->setEnabled(false);
         object.SetActive(true);
         Engine::Get().RunFrame(kFrame);
         object.FindComponent<Probe>()->setEnabled(true);
         Engine::Get().RunFrame(kFrame);
       },
       {"OnCreate", "OnEnabled", "OnStart", "OnFixedStep", "OnUpdate", "OnAfterUpdate"}},
      {"enabled during a frame's Update starts in the next frame",
       [](CallLog& log) {
         SceneObject spawner = SceneObject::Create("spawner");
         auto* host = spawner.AddComponent<Probe>(&log, "host");
         host->onUpdate = [&log](Probe& self) {
           SceneObject::Create("late").AddComponent<Probe>(&log, "p");
           // Without this the host would create a second "p" probe in frame 2, and its OnCreate
           // and OnEnabled would appear in the log.
           self.onUpdate = nullptr;
         };
         Engine::Get().RunFrame(kFrame);
         log.emplace_back("p", "--frame 2--");
         Engine::Get().RunFrame(kFrame);
       },
       {"OnCreate", "OnEnabled", "--frame 2--", "OnStart", "OnFixedStep", "OnUpdate", "OnAfterUpdate"}},
      {"destroyed during its own Update: no OnAfterUpdate, then OnDisabled and OnDestroyed",
       [](CallLog& log) {
         auto* probe = SceneObject::Create("a").AddComponent<Probe>(&log, "p");
         // Destroy only marks the object, so the running OnUpdate can finish; the rest of the
         // frame then passes the probe over. The second frame shows that nothing follows
         // OnDestroyed.
         probe->onUpdate = [](Probe& self) { SceneObject::Destroy(self.sceneObject()); };
         Engine::Get().RunFrame(kFrame);
         Engine::Get().RunFrame(kFrame);
       },
       {"OnCreate", "OnEnabled", "OnStart", "OnFixedStep", "OnUpdate", "OnDisabled", "OnDestroyed"}},
      {"application events reach enabled components",
       [](CallLog& log) {
         SceneObject::Create("a").AddComponent<Probe>(&log, "p");
         // No frame runs in this scenario, so the expected list has no OnStart: being enabled is
         // enough to receive application events.
         Engine::Get().SetApplicationPaused(true);
         Engine::Get().SetApplicationPaused(true);  // no change, no call
         Engine::Get().SetApplicationFocused(false);
         Engine::Get().Quit();
       },
       {"OnCreate", "OnEnabled", "Pause(true)", "Focus(false)", "Quit"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    CallLog log;  // outlives the engine, whose teardown still calls the probes
    Engine engine;
    c.scenario(log);
    // Compared while the engine is still alive, so the callbacks of its teardown are in none of
    // the expected lists.
    EXPECT_EQ(Callbacks(Only(log, "p")), c.expected);
  }
}

TEST(CallbackOrder, DestroyedParentTakesItsChildrenDown) {
  CallLog log;
  Engine engine;
  SceneObject parent = SceneObject::Create("parent");
  SceneObject child = SceneObject::Create("child");
  child.transform().SetParent(parent.transform());
  parent.AddComponent<Probe>(&log, "parent");
  child.AddComponent<Probe>(&log, "child");
  engine.RunFrame(kFrame);
  // Drops the entries from creation and the first frame, so that the comparison below sees the
  // destruction alone.
  log.clear();

  SceneObject::Destroy(parent);
  EXPECT_TRUE(parent) << "destruction waits for the end of the frame";
  // Destroying the parent marks the child at once, although both handles stay valid until the
  // frame has run.
  EXPECT_TRUE(child.isDestroying());
  engine.RunFrame(kFrame);

  // The whole subtree is disabled before the first OnDestroyed, parent ahead of child in both
  // passes. There are no step callbacks, although a full frame ran: marked objects are left out of
  // it.
  EXPECT_EQ(log, (CallLog{{"parent", "OnDisabled"}, {"child", "OnDisabled"}, {"parent", "OnDestroyed"}, {"child", "OnDestroyed"}}));
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(CallbackOrder, DeactivatingAParentDisablesTheSubtree) {
  CallLog log;
  Engine engine;
  SceneObject parent = SceneObject::Create("parent");
  SceneObject child = SceneObject::Create("child");
  child.transform().SetParent(parent.transform());
  child.AddComponent<Probe>(&log, "child");
  engine.RunFrame(kFrame);
  log.clear();

  parent.SetActive(false);
  // Only the state derived from the parents changes. The child's own flag stays true, which is why
  // activating the parent again is enough to bring the child back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  engine.RunFrame(kFrame);
  parent.SetActive(true);
  engine.RunFrame(kFrame);
  // Three frames ran, but the first was cleared away and the second, with the parent inactive,
  // added nothing. The return brings OnEnabled without a second OnStart.
  EXPECT_EQ(Callbacks(log), (std::vector<std::string>{"OnDisabled", "OnEnabled", "OnFixedStep", "OnUpdate", "OnAfterUpdate"}));
}

// Each one, as it starts or is destroyed, makes the next link of a chain that never ends.
class StartChain : public Component {
 public:
  // Static because each link is a new component that the test has no pointer to. Statics outlive
  // an engine, so the test sets them before use.
  static inline int started = 0;
  static inline bool chaining = true;

 protected:
  void OnStart() override {
    ++started;
    if (chaining) SceneObject::Create("link").AddComponent<StartChain>();
  }
};
class DestroyChain : public Component {
 public:
  static inline int destroyed = 0;
  static inline bool chaining = true;

 protected:
  void OnDestroyed() override {
    ++destroyed;
    if (!chaining) return;
    SceneObject next = SceneObject::Create("link");
    next.AddComponent<DestroyChain>();
    // The new link is queued while its predecessor is still being destroyed, so it falls to the
    // next round. Each round therefore destroys exactly one link.
    SceneObject::Destroy(next);
  }
};

TEST(CallbackOrder, RoundsThatNeverEndAreCutOffWithAWarningAndGoOnInTheNextFrame) {
  Engine engine;
  LogCapture log;
  StartChain::started = 0;
  StartChain::chaining = DestroyChain::chaining = true;
  SceneObject::Create("first").AddComponent<StartChain>();
  engine.RunFrame(0.02);
  const int startedInOneFrame = StartChain::started;
  // The limit of 16 rounds counts per pass, so the test pins no exact number of starts per frame,
  // just that the chain advances by more than one and goes on in the next frame.
  EXPECT_GT(startedInOneFrame, 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "Starts stopped after 16 rounds in one pass; 1 components start in the next"));
  engine.RunFrame(0.02);
  EXPECT_GT(StartChain::started, startedInOneFrame);

  log.Clear();
  DestroyChain::destroyed = 0;
  SceneObject chain = SceneObject::Create("chain");
  chain.AddComponent<DestroyChain>();
  SceneObject::Destroy(chain);
  engine.RunFrame(0.02);
  // One link per round makes 64 destroyed after 64 rounds. The last of them has already queued a
  // 65th, which is the 1 object the warning says is waiting.
  EXPECT_EQ(DestroyChain::destroyed, 64);
  EXPECT_TRUE(log.Contains(LogType::Warning,
                           "Destruction stopped after 64 rounds in one frame; 1 objects and 0 components wait for the next frame"));
  engine.RunFrame(0.02);
  EXPECT_GT(DestroyChain::destroyed, 64);
  // The engine still holds unfinished links here. With the flags off, a link that is started or
  // destroyed from now on makes no successor, so teardown can come to an end.
  StartChain::chaining = DestroyChain::chaining = false;
}

class Thrower : public Component {
 protected:
  void OnUpdate() override { throw std::runtime_error("boom"); }
};

TEST(CallbackOrder, AnExceptionIsLoggedAndTheFrameGoesOn) {
  CallLog log;
  Engine engine;
  LogCapture capture;
  SceneObject::Create("bad").AddComponent<Thrower>();
  SceneObject::Create("good").AddComponent<Probe>(&log, "p");
  engine.RunFrame(kFrame);

  auto entries = capture.entries();
  // An assertion rather than an expectation, because entries[0] is read next. The entry carries
  // the component's type as tag, the callback and exception text as message, and the object's name
  // as context.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, LogType::Exception);
  EXPECT_EQ(entries[0].tag, "engine::(anonymous namespace)::Thrower");
  EXPECT_EQ(entries[0].message, "OnUpdate: boom");
  EXPECT_EQ(entries[0].context, "bad");
  // OnAfterUpdate comes after the stage that threw, so reaching it shows that the exception ended
  // neither the frame nor the other object's callbacks.
  EXPECT_EQ(Callbacks(log).back(), "OnAfterUpdate");
}

// Moves its object's child named "keep" out to the scene root as it is destroyed.
class HandsChildOut : public Component {
 protected:
  void OnDestroyed() override {
    Transform self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
      // An empty Transform as parent means the scene root. childCount() is read again on each turn
      // because SetParent shortens the list while the loop runs.
      if (self.GetChild(i).sceneObject().name() == "keep") self.GetChild(i).SetParent(Transform());
    }
  }
};

TEST(CallbackOrder, AChildMovedOutWhileItsParentIsDestroyedLivesOn) {
  CallLog log;
  Engine engine;
  SceneObject parent = SceneObject::Create("parent");
  SceneObject keep = SceneObject::Create("keep");
  SceneObject grandchild = SceneObject::Create("grandchild");
  SceneObject other = SceneObject::Create("other");
  // The tree is parent with the children keep and other, and grandchild below keep. Moving keep
  // out must therefore save grandchild as well, but not other.
  keep.transform().SetParent(parent.transform());
  grandchild.transform().SetParent(keep.transform());
  other.transform().SetParent(parent.transform());
  parent.AddComponent<HandsChildOut>();
  keep.AddComponent<Probe>(&log, "keep");
  grandchild.AddComponent<Probe>(&log, "grandchild");
  other.AddComponent<Probe>(&log, "other");
  engine.RunFrame(kFrame);
  log.clear();

  SceneObject::Destroy(parent);
  engine.RunFrame(kFrame);

  EXPECT_FALSE(parent);
  EXPECT_FALSE(other);
  ASSERT_TRUE(keep);
  ASSERT_TRUE(grandchild);
  // Destroying the parent had marked the whole subtree; leaving it takes the mark off keep and
  // what hangs below it.
  EXPECT_FALSE(keep.isDestroying());
  EXPECT_FALSE(grandchild.isDestroying());
  EXPECT_FALSE(keep.transform().parent());
  // Disabling goes level by level: both children, then the grandchild. The parent's OnDestroyed
  // then moves keep out, which enables it and its grandchild again, and only other goes on to
  // OnDestroyed.
  EXPECT_EQ(log, (CallLog{{"keep", "OnDisabled"},
                          {"other", "OnDisabled"},
                          {"grandchild", "OnDisabled"},
                          {"keep", "OnEnabled"},
                          {"grandchild", "OnEnabled"},
                          {"other", "OnDestroyed"}}));
  log.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Callbacks(Only(log, "keep")), (std::vector<std::string>{"OnFixedStep", "OnUpdate", "OnAfterUpdate"}));
}

TEST(CallbackOrder, DestroyAfterADelayOfGameTime) {
  Engine engine;  // frames of 0.02 s: game time 0.02, 0.04, ...
  SceneObject soon = SceneObject::Create("soon");
  SceneObject later = SceneObject::Create("later");
  SceneObject now = SceneObject::Create("now");
  // Asked for before soon but due after it, so the order of the calls can't decide the order of
  // destruction.
  SceneObject::Destroy(later, 0.1);
  // Frames end at 0.02, 0.04 and 0.06, so a delay of 0.05 outlasts the second frame and is over in
  // the third.
  SceneObject::Destroy(soon, 0.05);
  SceneObject::Destroy(now, 0);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(now);
  EXPECT_TRUE(soon);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(soon);
  engine.RunFrame(kFrame);  // 0.06
  EXPECT_FALSE(soon);
  EXPECT_TRUE(later);

  engine.time().timeScale = 0;  // the wait stands still
  // These 20 frames last 0.4 s, well past the delay of 0.1, yet game time stays at 0.06.
  for (int i = 0; i < 20; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(later);
  engine.time().timeScale = 1;
  engine.RunFrame(kFrame);  // 0.08
  EXPECT_TRUE(later);
  engine.RunFrame(kFrame);  // 0.1
  EXPECT_FALSE(later);

  // A destroy asked earlier wins over the delay; a dead handle is harmless.
  SceneObject twice = SceneObject::Create("twice");
  SceneObject::Destroy(twice, 60);
  SceneObject::Destroy(twice);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(twice);
  SceneObject::Destroy(twice, 1);
  // Two seconds outlast the delay of 1, so a destroy wrongly kept for the dead handle would have
  // come due by now.
  engine.RunFor(2, kFrame);
  EXPECT_EQ(engine.objectCount(), 0u);
}

// Deactivates its own object in its first fixed step.
class DeactivatesItself : public Component {
 public:
  int steps = 0;

 protected:
  void OnFixedStep() override {
    ++steps;
    sceneObject().SetActive(false);
  }
};

TEST(CallbackOrder, ADeactivatedObjectGetsNoFurtherFixedStep) {
  Engine engine;
  auto* self = SceneObject::Create("self").AddComponent<DeactivatesItself>();
  // The active state has to be checked again before each of the five steps; a check made once per
  // frame would give 5 here. The pointer stays valid because deactivating doesn't destroy the
  // component.
  engine.RunFrame(kFrame * 5);  // five fixed steps in one frame
  EXPECT_EQ(self->steps, 1);
}

}  // namespace
}  // namespace engine
