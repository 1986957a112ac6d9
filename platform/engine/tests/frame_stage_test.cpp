/*
 * Registers systems in the engine's frame stages and checks when they run: the place of each stage
 * among the engine's own passes, how often it runs per frame, the order by priority, and how long
 * a system lives. Systems, component callbacks, routines and posted work write to one shared
 * trace, which is compared as a whole. A SystemHandle owns its registration, so the tests keep the
 * handles for as long as the systems should run.
 */
#include "platform/engine/FrameStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Writes to a trace it doesn't own. OnDestroyed can still come while the engine is torn down, so
// the trace has to outlive the engine.
class Recorder : public Component {
 public:
  explicit Recorder(Trace* trace) : trace_(trace) {}

 protected:
  void OnStart() override { trace_->push_back("OnStart"); }
  void OnFixedStep() override { trace_->push_back("OnFixedStep"); }
  void OnUpdate() override { trace_->push_back("OnUpdate"); }
  void OnAfterUpdate() override { trace_->push_back("OnAfterUpdate"); }
  void OnGuiPass() override { trace_->push_back("OnGuiPass"); }
  void OnDestroyed() override { trace_->push_back("OnDestroyed"); }

 private:
  Trace* trace_;
};

// The name is taken by value because the routine uses it after the wait, when the string made for
// the call is long gone.
Routine WaitOnce(Trace* trace, WaitAwaiter wait, std::string name) {
  co_await wait;
  trace->push_back(name);
}

TEST(FrameStages, OneFrameRunsEveryStageAndEveryEnginePassInItsPlace) {
  Trace trace;  // outlives the engine
  Engine engine;
  // Called after the engine is made, because the setting belongs to the current engine.
  Time::setFixedDeltaTime(0.1);
  std::vector<SystemHandle> probes;
  for (int stage = 0; stage < kFrameStageCount; ++stage) {
    const char* name = StageName(FrameStage(stage));
    // At priority 0 this runs after the engine's own work in the stage, and its partner at -1 runs
    // before it. Together they frame what the engine does there, as in "before Update",
    // "OnUpdate", "Update".
    probes.push_back(engine.AddSystem(FrameStage(stage), 0, [&trace, name] { trace.push_back(name); }));
    probes.push_back(
        engine.AddSystem(FrameStage(stage), -1, [&trace, name] { trace.push_back(std::string("before ") + name); }));
  }
  SceneObject object = SceneObject::Create("Recorder");
  auto* recorder = object.AddComponent<Recorder>(&trace);
  recorder->StartRoutine(WaitOnce(&trace, NextFixedStep(), "routine: fixed step"));
  recorder->StartRoutine(WaitOnce(&trace, NextFrame(), "routine: next frame"));
  recorder->StartRoutine(WaitOnce(&trace, EndOfFrame(), "routine: end of frame"));
  MainThread::Current().Post([&trace] { trace.push_back("posted work"); });
  // Destroyed late in the frame, so that it gets every callback of the frame first.
  probes.push_back(engine.AddSystem(FrameStage::EndOfFrame, 1, [object] { SceneObject::Destroy(object); }));

  engine.RunFrame(0.1);  // exactly one fixed step

  // Most engine work lies between a "before" entry and its stage name. OnStart, the fixed step
  // routine and OnDestroyed don't: they run between stages or after the last, where no system can
  // be placed around them.
  const Trace expected = {
      "before Input",       "Input",
      "OnStart",
      "before FixedStep",   "OnFixedStep",         "FixedStep",
      "before PrePhysics",  "PrePhysics",
      "before Physics",     "Physics",
      "before Contacts",    "Contacts",
      "before PostPhysics", "PostPhysics",
      "routine: fixed step",
      "before Update",      "OnUpdate",            "Update",
      "before Routines",    "routine: next frame", "Routines",
      "before Tasks",       "posted work",         "Tasks",
      "before SceneLoading", "SceneLoading",
      "before Animation",   "Animation",
      "before Tweens",      "Tweens",
      "before AfterUpdate", "OnAfterUpdate",       "AfterUpdate",
      "before GuiPass",     "OnGuiPass",           "GuiPass",
      "before PreRender",   "PreRender",
      "before EndOfFrame",  "routine: end of frame", "EndOfFrame",
      "OnDestroyed",
  };
  EXPECT_EQ(trace, expected);
}

TEST(FrameStages, FixedStagesRunOncePerFixedStepAndTheOthersOncePerFrame) {
  struct Case {
    const char* name;
    double frame;
    int fixedSteps;
  };
  const Case cases[] = {{"no step in a short frame", 0.05, 0}, {"one step", 0.1, 1}, {"three steps", 0.3, 3}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Engine engine;
    Time::setFixedDeltaTime(0.1);
    int physics = 0;
    int preRender = 0;
    SystemHandle a = engine.AddSystem(FrameStage::Physics, 0, [&] { ++physics; });
    SystemHandle b = engine.AddSystem(FrameStage::PreRender, 0, [&] { ++preRender; });
    // The extra microsecond keeps rounding from turning 0.3 / 0.1 into two steps, and is far too
    // small to add a step to the frame of 0.05.
    engine.RunFrame(test.frame + 1e-6);
    EXPECT_EQ(physics, test.fixedSteps);
    EXPECT_EQ(preRender, 1);
  }
}

TEST(FrameStages, PriorityOrdersAStageAndHandlesAddAndRemoveSafelyMidFrame) {
  LogCapture log;
  Trace trace;
  Engine engine;
  std::vector<SystemHandle> handles;
  SystemHandle late;
  // Its turn comes after the system at -2, which removes it during the same walk, so it must not
  // run even once although it was registered when the frame began.
  SystemHandle removedByEarlier = engine.AddSystem(FrameStage::PreRender, 5, [&] { trace.push_back("removed"); });
  handles.push_back(engine.AddSystem(FrameStage::PreRender, 3, [&] { trace.push_back("3, first added"); }));
  handles.push_back(engine.AddSystem(FrameStage::PreRender, -2, [&] {
    trace.push_back("-2");
    removedByEarlier.Remove();
    // Priority -9 lies before the point the walk has reached, so the new system first runs in the
    // next frame. The active() check keeps it to one registration.
    if (!late.active()) late = engine.AddSystem(FrameStage::PreRender, -9, [&] { trace.push_back("added mid-walk"); });
  }));
  handles.push_back(engine.AddSystem(FrameStage::PreRender, 3, [&] { trace.push_back("3, second added"); }));
  // Runs last of those that remain, and its exception is logged rather than passed out of
  // RunFrame.
  handles.push_back(engine.AddSystem(FrameStage::PreRender, 4, [] { throw std::runtime_error("broken"); }));

  engine.RunFrame(0.01);
  EXPECT_EQ(trace, (Trace{"-2", "3, first added", "3, second added"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "A frame system of PreRender failed: broken"));

  trace.clear();
  // Dropping the handles removes their systems. The one added mid-walk is held by "late" instead,
  // so it alone is left to run.
  handles.clear();
  engine.RunFrame(0.01);
  EXPECT_EQ(trace, (Trace{"added mid-walk"}));
}

TEST(FrameStages, AHandleMayOutliveItsEngine) {
  SystemHandle handle;
  {
    Engine engine;
    handle = engine.AddSystem(FrameStage::Update, 0, [] {});
    EXPECT_TRUE(handle.active());
  }
  EXPECT_FALSE(handle.active());
  // Removing after the engine is gone does nothing, so an owner needn't know which of the two ends
  // first.
  handle.Remove();
}

}  // namespace
}  // namespace engine
