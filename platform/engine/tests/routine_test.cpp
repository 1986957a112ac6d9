/*
 * Runs routines (coroutines owned by a component) on a real Engine and checks the exact frame in
 * which each wait ends. Each test builds an Engine first, then scene objects, then starts routines
 * and advances time by hand with RunFrame or RunFor, so frame numbers follow from plain
 * arithmetic. A routine runs inside StartRoutine up to its first wait and is resumed by later
 * frames. One further test runs load-time hooks phase by phase, and both kinds of test read
 * failures back through LogCapture.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// Adds nothing to Component; a routine is started through a component and stops with it, so the
// tests need one to own theirs.
class Host : public Component {};

// Records the frame at which each step of a routine ran.
struct Trace {
  std::vector<std::string> steps;
  // The frame count is 0 until the first RunFrame, so a step that runs inside StartRoutine on a
  // fresh engine is recorded as "begin@0".
  void Add(const std::string& step) { steps.push_back(step + "@" + std::to_string(Time::frameCount())); }
};

// The coroutine keeps only a reference to `trace`, so the caller's Trace must outlive every
// resumption.
Routine WaitScaledThenReal(Trace& trace, double seconds) {
  trace.Add("begin");
  co_await WaitGameSeconds(seconds);
  trace.Add("scaled");
  co_await WaitRealSeconds(seconds);
  trace.Add("real");
}

TEST(Routines, ScaledWaitsStopUnderTimeScaleZeroAndRealWaitsDoNot) {
  Engine engine;
  Trace trace;
  Host* host = SceneObject::Create("host").AddComponent<Host>();
  Time::setTimeScale(0);
  // The lambda takes the trace as a parameter instead of capturing it: parameters are stored in
  // the coroutine frame, while captures stay in the lambda object, a temporary that is gone before
  // the first resumption.
  host->StartRoutine([](Trace& t) -> Routine {
    co_await WaitRealSeconds(0.1);
    t.Add("real while paused");
  }(trace));
  host->StartRoutine([](Trace& t) -> Routine {
    co_await WaitGameSeconds(0.1);
    t.Add("scaled while paused");
  }(trace));
  // Ten frames are 0.2 s of real time, twice what either wait asks for. The real wait ends at 0.1
  // / 0.02 = frame 5, and the scaled one gains nothing from any of them.
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"real while paused@5"}));
}

TEST(Routines, BulletTimeStretchesScaledWaits) {
  Engine engine;
  Trace trace;
  Host* host = SceneObject::Create("host").AddComponent<Host>();
  Time::setTimeScale(0.005);
  host->StartRoutine(WaitScaledThenReal(trace, 0.001));  // 0.001 s of game time = 0.2 s real at 0.005
  // Each frame adds 0.02 * 0.005 = 0.0001 s of game time, so the scaled wait needs ten frames. The
  // real wait then starts in frame 10 and ends in frame 11, because a wait that has just begun is
  // not finished in the same frame.
  engine.RunFor(0.5, 0.02);
  // ASSERT stops the test here when a step is missing, since the lines below index into the
  // vector.
  ASSERT_EQ(trace.steps.size(), 3u);
  EXPECT_EQ(trace.steps[0], "begin@0");
  EXPECT_EQ(trace.steps[1], "scaled@10");
  EXPECT_EQ(trace.steps[2], "real@11") << "0.001 s of real time passes within a frame";
}

TEST(Routines, EachWaitKindResumesWhereTheFrameOrderSays) {
  Engine engine;
  Trace trace;
  bool flag = false;
  Host* host = SceneObject::Create("host").AddComponent<Host>();
  engine.RunFrame(0.01);  // frame 1: no fixed step yet; with 0.01 s frames they fall on even frames
  host->StartRoutine([](Trace& t, bool& f) -> Routine {
    t.Add("start");
    co_await NextFrame();
    t.Add("next frame");
    co_await EndOfFrame();
    t.Add("end of frame");
    co_await NextFixedStep();
    t.Add("fixed step");
    // The condition captures the flag by reference and so sees the change the test makes between
    // frames; a copy would stay false.
    co_await WaitUntilTrue([&f] { return f; });
    t.Add("condition");
  }(trace, flag));
  for (int i = 0; i < 4; ++i) engine.RunFrame(0.01);
  // Five frames have run by now, so the condition can first be seen as true in frame 6. The fixed
  // step waited for at the end of frame 2 came in frame 4, as that of frame 2 had already passed.
  flag = true;
  engine.RunFrame(0.01);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"start@1", "next frame@2", "end of frame@2", "fixed step@4",
                                                    "condition@6"}));
}

Routine Child(Trace& trace) {
  trace.Add("child");
  co_await NextFrame();
  trace.Add("child done");
}

TEST(Routines, ANestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Engine engine;
  Trace trace;
  Host* host = SceneObject::Create("host").AddComponent<Host>();
  host->StartRoutine([](Trace& t) -> Routine {
    co_await Child(t);
    t.Add("parent");
  }(trace));
  engine.RunFrame(0.02);
  // Without this frame, a parent resumed one frame late would show up as a missing step instead of
  // as "parent@2".
  engine.RunFrame(0.02);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"child@0", "child done@1", "parent@1"}));
}

// Counts before it waits, so starting it gives 1 and each frame it lives through adds one more.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST(Routines, StopWithTheHostObjectOrByHand) {
  struct Case {
    const char* name;
    std::function<void(SceneObject, Host*, RoutineHandle&)> stop;
  };
  const std::vector<Case> cases = {
      {"host object deactivated", [](SceneObject object, Host*, RoutineHandle&) { object.SetActive(false); }},
      {"host destroyed", [](SceneObject object, Host*, RoutineHandle&) { SceneObject::Destroy(object); }},
      {"stopped by hand", [](SceneObject, Host* host, RoutineHandle& handle) { host->StopRoutine(handle); }},
      {"all stopped", [](SceneObject, Host* host, RoutineHandle&) { host->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case makes routineCount cover just the routine of that case.
    Engine engine;
    int ticks = 0;
    SceneObject object = SceneObject::Create("host");
    Host* host = object.AddComponent<Host>();
    RoutineHandle handle = host->StartRoutine(Forever(ticks));
    engine.RunFrame(0.02);
    EXPECT_EQ(ticks, 2);
    c.stop(object, host, handle);
    engine.RunFrame(0.02);
    engine.RunFrame(0.02);
    // A routine still alive would have reached 4 after the two extra frames. The handle can still
    // be asked about its routine, even when the host is destroyed.
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(engine.routineCount(), 0u);
  }
}

TEST(Routines, AnInactiveHostStartsNothingAndAThrowingRoutineIsLogged) {
  Engine engine;
  LogCapture capture;
  SceneObject object = SceneObject::Create("sleeper");
  Host* host = object.AddComponent<Host>();
  object.SetActive(false);
  int ticks = 0;
  // The argument is evaluated, so the Routine object does get created, yet `ticks` stays 0: the
  // body does not run until StartRoutine accepts it.
  EXPECT_FALSE(host->StartRoutine(Forever(ticks)));
  EXPECT_EQ(ticks, 0);
  object.SetActive(true);

  host->StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("lost the target");
  }());
  // The exception leaves the coroutine during this frame. It ends up in the log with a "Routine: "
  // prefix, does not come out of RunFrame, and the routine is removed.
  engine.RunFrame(0.02);
  EXPECT_TRUE(capture.Contains(LogType::Exception, "Routine: lost the target"));
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Load-time hooks of this test, registered the way libraries register theirs.
std::vector<std::string>& HookCalls() {
  // A function-local static is built on first use, and it lives on after a test, which is why the
  // test empties it before running the phases.
  static std::vector<std::string> calls;
  return calls;
}
void LateHook() { HookCalls().push_back("after scene"); }
void EarlyHook() { HookCalls().push_back("registration"); }
void BeforeHookSecond() { HookCalls().push_back("before scene, order 5"); }
void BeforeHookFirst() { HookCalls().push_back("before scene, order 0"); }
void ThrowingHook() { throw std::runtime_error("no settings"); }

TEST(LoadHooks, RunByPhaseThenOrderAndSurviveAThrowingHook) {
  // Registered in a different order from the expected one, so that passing depends on sorting.
  // Hooks without an order run ahead of the one given 5, and the one that throws must not keep the
  // others of its phase from running.
  RegisterLibrary("routine_test", [](LibraryTypes& types) {
    types.LoadHook(LoadPhase::AfterSceneLoad, "LateHook", &LateHook)
        .LoadHook(LoadPhase::SubsystemRegistration, "EarlyHook", &EarlyHook)
        .LoadHook(LoadPhase::BeforeSceneLoad, "BeforeHookSecond", &BeforeHookSecond, 5)
        .LoadHook(LoadPhase::BeforeSceneLoad, "ThrowingHook", &ThrowingHook)
        .LoadHook(LoadPhase::BeforeSceneLoad, "BeforeHookFirst", &BeforeHookFirst);
  });
  Engine engine;
  LogCapture capture;
  HookCalls().clear();
  LoadHooks::Run(LoadPhase::SubsystemRegistration);
  LoadHooks::Run(LoadPhase::BeforeSceneLoad);
  LoadHooks::Run(LoadPhase::AfterSceneLoad);
  EXPECT_EQ(HookCalls(), (std::vector<std::string>{"registration", "before scene, order 0", "before scene, order 5",
                                                   "after scene"}));
  EXPECT_TRUE(capture.Contains(LogType::Exception, "ThrowingHook: no settings"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Routines, AStoppedWaitOnALocalConditionReleasesItsCapturesOnce) {
  Engine engine;
  auto state = std::make_shared<bool>(false);
  Host* host = SceneObject::Create("host").AddComponent<Host>();
  RoutineHandle handle = host->StartRoutine([](std::shared_ptr<bool> loaded) -> Routine {
    // The awaitable is a named local, so it and the shared_ptr in its lambda live in the coroutine
    // frame and must be released when that frame is destroyed.
    auto untilLoaded = WaitUntilTrue([loaded] { return *loaded; });
    co_await untilLoaded;
  }(state));
  engine.RunFrame(0.02);
  // Besides `state`, the parameter and the lambda hold copies. The exact number does not matter
  // here, only that the suspended routine owns some.
  EXPECT_GT(state.use_count(), 1);
  host->StopRoutine(handle);
  // Exactly 1 means each copy was released once: a leaked copy would leave the count higher, a
  // double release would take it lower.
  EXPECT_EQ(state.use_count(), 1);
}

}  // namespace
}  // namespace engine
