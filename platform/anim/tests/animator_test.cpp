/*
 * Checks the Animator's state machine by running engine frames against a small popup controller
 * parsed from JSON. The fixture gives each test a fresh engine, an animator on that controller,
 * and handlers that append event names to one shared list in the order they fire. Tests set
 * parameters or play states, advance the clock, then compare the current state, the recorded
 * events and the state-end signals. Parameters take effect during a frame, so a RunFrame has to
 * come between a change and the check on its result.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace engine::anim {
namespace {

// A popup's controller: it opens (0.25 s, an "OnOpened" event at the end), idles in a loop, and
// closes on the trigger "close" (0.15 s, an "OnClosed" event at the end).
std::shared_ptr<AnimatorController> PopupController() {
  // Open lists its event at 0.25 before the one at 0, yet the tests expect them by time. Idle
  // leaves for Fast only when level is above 2 and speed is below 0.5, and no transition leaves
  // Fast.
  auto controller = std::make_shared<AnimatorController>();
  std::string problem;
  bool loaded = FieldsOf<AnimatorController>().Load(*controller, Json::parse(R"({
    "defaultState": "Open",
    "parameters": [ {"name": "close", "kind": "Trigger"}, {"name": "open", "kind": "Bool"},
                    {"name": "level", "kind": "Int", "defaultInt": 1}, {"name": "speed", "kind": "Float"} ],
    "states": [ {"name": "Idle", "length": 1, "loop": true, "events": [ {"time": 0.5, "function": "OnBlink"} ]},
                {"name": "Open", "length": 0.25, "events": [ {"time": 0.25, "function": "OnOpened"},
                                                            {"time": 0, "function": "OnOpening"} ]},
                {"name": "Close", "length": 0.15, "events": [ {"time": 0.15, "function": "OnClosed"} ]},
                {"name": "Fast", "length": 1} ],
    "transitions": [ {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                     {"from": "Any", "to": "Close", "conditions": [ {"parameter": "close", "mode": "If"} ]},
                     {"from": "Close", "to": "Open", "conditions": [ {"parameter": "open", "mode": "If"} ]},
                     {"from": "Idle", "to": "Fast", "conditions": [
                        {"parameter": "level", "mode": "Greater", "threshold": 2},
                        {"parameter": "speed", "mode": "Less", "threshold": 0.5} ]} ]
  })"),
                                                     &problem);
  // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(loaded) << problem;
  return controller;
}

// Every test starts in Open, the controller's default state, with no time played and no events
// recorded.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // Lets a single step such as 2.6 s reach the animator uncut.
    Time::setMaximumDeltaTime(10);
    animator = SceneObject::Create("Popup").AddComponent<Animator>();
    animator->setController(PopupController());
    for (const char* name : {"OnOpening", "OnOpened", "OnClosed", "OnBlink"}) {
      // The handler captures the fixture, so the list it fills has to live as long as handlers can
      // be called.
      animator->SetEventHandler(name, [this, name](const AnimationEvent&) { events.push_back(name); });
    }
  }
  std::string state() const { return animator->GetCurrentAnimatorStateInfo().name; }

  Engine engine;
  Animator* animator = nullptr;
  std::vector<std::string> events;
};

TEST_F(AnimatorTest, AnEventIsReachedOnUnscaledTimeWhileTheGameIsPaused) {
  Time::setTimeScale(0);
  engine.RunFrame(0.2);
  EXPECT_TRUE(events.empty());  // game time stands still
  animator->setUpdateMode(UpdateMode::UnscaledTime);
  engine.RunFrame(0.2);
  // Unscaled time is now 0.3 s, past Open's 0.25 s, so both of its events have fired and its exit
  // time is reached.
  engine.RunFrame(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"OnOpening", "OnOpened"}));
  EXPECT_EQ(state(), "Idle");  // left on its exit time
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnce) {
  // 0.3 s outlasts Open's 0.25 s, so the animator is in Idle when the trigger is set.
  engine.RunFrame(0.3);
  animator->SetTrigger("close");
  animator->SetTrigger(Animator::StringToHash("close"));  // twice before a frame: still one
  engine.RunFrame(0.01);
  EXPECT_EQ(state(), "Close");
  EXPECT_FALSE(animator->GetBool("close"));
  // Close to Open has no exit time, so the next frame leaves Close long before its 0.15 s are
  // over.
  animator->SetBool("open", true);
  engine.RunFrame(0.01);
  EXPECT_EQ(state(), "Open");
  // Cleared so that a later visit to Close would stay there and show up in the final state check.
  animator->SetBool("open", false);
  engine.RunFrame(0.3);
  engine.RunFrame(0.3);
  EXPECT_EQ(state(), "Idle");  // the trigger did not close it again

  // A trigger reset before it was used does nothing.
  animator->SetTrigger("close");
  animator->ResetTrigger("close");
  engine.RunFrame(0.01);
  EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, ConditionsOnNumbersAllHaveToHold) {
  animator->Play("Idle");
  struct Case {
    int level;
    float speed;
    const char* state;
  };
  // The first case fails because Greater is strict (2 is not above 2), the second because 0.6 is
  // not below 0.5. Only the third meets both conditions.
  const Case cases[] = {{2, 0.1f, "Idle"}, {3, 0.6f, "Idle"}, {3, 0.1f, "Fast"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.speed));
    // Puts each case back in Idle, whatever state the one before ended in.
    animator->Play("Idle");
    animator->SetInteger("level", c.level);
    animator->SetFloat("speed", c.speed);
    engine.RunFrame(0.01);
    EXPECT_EQ(state(), c.state);
  }
  EXPECT_EQ(animator->GetInteger("level"), 3);
}

TEST_F(AnimatorTest, EventsAndStateEndsFollowTheClipAcrossLoops) {
  std::vector<std::string> ends;
  // Declared after the list it writes to, so the connection is dropped before the list is
  // destroyed.
  ScopedConnection ended = animator->stateEnded().Connect([&](const AnimatorStateInfo& info) { ends.push_back(info.name); });
  engine.RunFrame(0.25);  // Open ends and moves to Idle
  events.clear();
  engine.RunFrame(2.6);   // one frame over two and a half loops of Idle
  // Blinks fall at 0.5, 1.5 and 2.5 s, and Idle's loops end at 1 and 2 s, hence three events and
  // two ends after Open's.
  EXPECT_EQ(events, (std::vector<std::string>{"OnBlink", "OnBlink", "OnBlink"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Open", "Idle", "Idle"}));
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Idle"));
  // Normalized time counts finished loops too: 2.6, not 0.6.
  EXPECT_NEAR(info.normalizedTime, 2.6f, 1e-5);
}

TEST_F(AnimatorTest, AnEventAtTheClipsEndFiresOnceWhenStepsAddUpToTheLength) {
  std::vector<std::string> ends;
  ScopedConnection ended = animator->stateEnded().Connect([&](const AnimatorStateInfo& info) { ends.push_back(info.name); });
  engine.RunFrame(0.3);  // opened, idling
  animator->SetTrigger("close");
  engine.RunFrame(0.01);  // enters Close
  events.clear();
  ends.clear();
  // 0.05 three times is 0.15000000000000002 in doubles, the clip's 0.15 is 0.1500000060 as a float.
  for (int frame = 0; frame < 3; ++frame) engine.RunFrame(0.05);
  EXPECT_EQ(events, (std::vector<std::string>{"OnClosed"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Close"}));
  // Close does not loop and "open" is false, so the animator rests at the clip's end, where the
  // event must not repeat.
  engine.RunFrame(0.05);
  EXPECT_EQ(events, (std::vector<std::string>{"OnClosed"}));
}

TEST_F(AnimatorTest, UnknownNamesAndMissingHandlersAreReportedOnce) {
  LogCapture log;
  animator->RemoveEventHandler("OnOpened");
  animator->SetTrigger("nope");
  animator->Play("Nowhere");
  engine.RunFrame(0.3);
  animator->Play("Open");
  engine.RunFrame(0.3);
  // One warning each for the unknown trigger, the unknown state and the missing handler. OnOpened
  // is reached twice, once per run of Open, but adds only one.
  EXPECT_EQ(log.Count(LogType::Warning), 3u);
  EXPECT_TRUE(log.Contains(LogType::Warning, "The animation event \"OnOpened\" has no handler"));
}

TEST_F(AnimatorTest, AnAnimatorLoadsFromAnObjectFileWithItsController) {
  ASSERT_NE(ComponentTypes::Find("Animator"), nullptr);
  ASSERT_NE(ComponentTypes::Find("Animation"), nullptr);
  auto* loaded = SceneObject::Create("Loaded").AddComponent<Animator>();
  std::string problem;
  ASSERT_TRUE(FieldsOf<Animator>().Load(*loaded, Json::parse(R"({
    "updateMode": "UnscaledTime",
    "controller": {"type": "AnimatorController", "states": [ {"name": "Shine", "length": 2} ]}
  })"),
                                        &problem))
      << problem;
  // With the time scale at 0, progress in the next frame shows that the loaded update mode is in
  // force. The controller names no default state, and its only state plays: 0.5 s of 2 s is 0.25.
  EXPECT_EQ(loaded->updateMode(), UpdateMode::UnscaledTime);
  Time::setTimeScale(0);
  engine.RunFrame(0.5);
  AnimatorStateInfo info = loaded->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(info.name, "Shine");
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  animator->setEnabled(false);
  // Twice Open's length, enough to have reached Idle had the animator been enabled.
  engine.RunFrame(0.5);
  EXPECT_EQ(state(), "Open");
  EXPECT_TRUE(events.empty());
  animator->setEnabled(true);
  engine.RunFrame(0.5);
  EXPECT_EQ(state(), "Idle");
}

}  // namespace
}  // namespace engine::anim
