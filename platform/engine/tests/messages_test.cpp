/*
 * Checks calls made by method name: messages sent to objects at once, and calls scheduled for
 * later on one component. A type lists its callable methods in DeclareMessages, and
 * RegisterMessages makes that list known before anything is sent. The message tests share a small
 * object tree whose handlers write to one global list, so its order is the order of delivery. The
 * delayed calls are driven by running frames and follow game time, not real time.
 */
#include "platform/engine/Messages.h"

#include <gtest/gtest.h>

#include "platform/engine/DelayedCalls.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

#include <map>

namespace engine {
namespace {

// Shared by the handlers below; tests clear it between sends so that each comparison sees one send
// only.
std::vector<std::string> calls;

class Target : public Component {
 public:
  void Hit() { calls.push_back(name() + ".Hit"); }
  void ApplyDamage(float damage) { calls.push_back(name() + ".ApplyDamage(" + std::to_string(int(damage)) + ")"); }
  // Pairs the text name with the method; senders know only the text.
  static void DeclareMessages(MessageList& messages) {
    messages.Add("Hit", &Target::Hit);
    messages.Add("ApplyDamage", &Target::ApplyDamage);
  }
};

// Inherits Target's messages and adds one.
class Armored : public Target {
 public:
  void Shatter() { calls.push_back(name() + ".Shatter"); }
  static void DeclareMessages(MessageList& messages) {
    // Armored's own function hides Target's, so it has to be called by hand for Hit and
    // ApplyDamage to be in this list.
    Target::DeclareMessages(messages);
    messages.Add("Shatter", &Armored::Shatter);
  }
};

// Declares no messages. It sits beside a Target on each object of the tree to show that such
// components are passed over and not counted.
class Silent : public Component {};

// root - body - head, and root - legs.
class Hierarchy : public ::testing::Test {
 protected:
  // The engine member is constructed before this body runs, so Create already has a current
  // engine.
  Hierarchy() {
    RegisterMessages<Target>();
    RegisterMessages<Armored>();
    calls.clear();
    for (const char* name : {"root", "body", "head", "legs"}) objects[name] = SceneObject::Create(name);
    objects["body"].transform().SetParent(objects["root"].transform());
    objects["head"].transform().SetParent(objects["body"].transform());
    objects["legs"].transform().SetParent(objects["root"].transform());
    for (auto& [name, object] : objects) {
      object.AddComponent<Silent>();
      object.AddComponent<Target>();
    }
  }

  Engine engine;
  std::map<std::string, SceneObject> objects;
  LogCapture log;
};

TEST_F(Hierarchy, UpwardsDownwardsAndToOneObject) {
  struct Case {
    const char* name;
    // The three senders share this signature. Default arguments don't work through a function
    // pointer, so the call below passes all four.
    int (*send)(SceneObject, std::string_view, const std::any&, Receivers);
    const char* from;
    std::vector<std::string> expected;
  };
  // Downwards goes depth first: body's child head comes before root's second child legs.
  const std::vector<Case> cases = {
      {"to the object", &SendToObject, "body", {"body.Hit"}},
      {"upwards", &SendUpwards, "head", {"head.Hit", "body.Hit", "root.Hit"}},
      {"downwards", &SendDownwards, "root", {"root.Hit", "body.Hit", "head.Hit", "legs.Hit"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    calls.clear();
    int ran = test.send(objects[test.from], "Hit", {}, Receivers::Required);
    EXPECT_EQ(calls, test.expected);
    // The result is the number of handlers that ran, so the Silent components don't add to it.
    EXPECT_EQ(ran, int(test.expected.size()));
  }
  // An inactive branch takes no part.
  objects["body"].SetActive(false);
  calls.clear();
  SendDownwards(objects["root"], "Hit");
  // Head is active itself but lies below body, so it is left out too.
  EXPECT_EQ(calls, (std::vector<std::string>{"root.Hit", "legs.Hit"}));
}

TEST_F(Hierarchy, ArgumentsReachHandlersOfTheirType) {
  SendUpwards(objects["head"], "ApplyDamage", 25.0f, Receivers::Optional);
  EXPECT_EQ(calls, (std::vector<std::string>{"head.ApplyDamage(25)", "body.ApplyDamage(25)", "root.ApplyDamage(25)"}));
  calls.clear();
  // A handler without an argument takes a message with one; one with an argument refuses another type.
  SendToObject(objects["head"], "Hit", 3.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"head.Hit"});
  calls.clear();
  // The literal 3 is an int and is not converted to the handler's float. The handler is not run,
  // so the count is 0, and the mismatch is logged.
  EXPECT_EQ(SendToObject(objects["head"], "ApplyDamage", 3, Receivers::Optional), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.ContainsFragment("the handler takes float, the message carries int"));
}

TEST_F(Hierarchy, AMessageWithoutReceiver) {
  EXPECT_EQ(SendUpwards(objects["head"], "DoHit", {}, Receivers::Optional), 0);
  EXPECT_TRUE(log.entries().empty());
  // With no fourth argument a receiver is required, so this time the miss is an error. It names
  // head, where the message was sent, not the parents searched after it.
  EXPECT_EQ(SendUpwards(objects["head"], "DoHit"), 0);
  EXPECT_EQ(log.messages(LogType::Error), std::vector<std::string>{"\"DoHit\" has no receiver on head"});
}

TEST_F(Hierarchy, DerivedTypesKeepTheirBaseMessages) {
  SceneObject vest = SceneObject::Create("vest");
  vest.AddComponent<Armored>();
  SendToObject(vest, "Hit");
  SendToObject(vest, "Shatter");
  EXPECT_EQ(calls, (std::vector<std::string>{"vest.Hit", "vest.Shatter"}));
  calls.clear();
  // Root holds a plain Target: a message added by the derived type doesn't reach its base.
  SendToObject(objects["root"], "Shatter", {}, Receivers::Optional);
  EXPECT_TRUE(calls.empty());
}

// Counts its calls and notes the game time of each, so tests can check both how many came and
// when.
class Blinker : public Component {
 public:
  int blinks = 0;
  std::vector<double> at;
  void Blink() {
    ++blinks;
    at.push_back(Time::time());
  }
  // Itself called by name in a test, so it cancels a repeating call from inside another delayed
  // call.
  void Stop() { CancelCalls(*this, "Blink"); }
  static void DeclareMessages(MessageList& messages) {
    messages.Add("Blink", &Blinker::Blink);
    messages.Add("Stop", &Blinker::Stop);
  }
};

class DelayedCallsTest : public ::testing::Test {
 protected:
  DelayedCallsTest() {
    RegisterMessages<Blinker>();
    // Lets a frame's step of 0.1 s count in full toward game time.
    Time::setMaximumDeltaTime(1);
    blinker = SceneObject::Create("Lamp").AddComponent<Blinker>();
  }
  Engine engine;
  Blinker* blinker = nullptr;
};

TEST_F(DelayedCallsTest, ACallWaitsForGameTime) {
  CallLater(*blinker, "Blink", 1.0);
  EXPECT_TRUE(HasPendingCall(*blinker, "Blink"));
  Time::setTimeScale(0.5);
  engine.RunFor(1.5, 0.1);  // 0.75 s of game time
  EXPECT_EQ(blinker->blinks, 0);
  // At scale 0 game time stands still, so five more real seconds bring the call no closer.
  Time::setTimeScale(0);
  engine.RunFor(5, 0.1);
  EXPECT_EQ(blinker->blinks, 0);
  Time::setTimeScale(0.5);
  // Adds 0.6 * 0.5 = 0.3 s to the 0.75 s from before: 1.05 s in all, just past the delay of 1.
  engine.RunFor(0.6, 0.1);
  EXPECT_EQ(blinker->blinks, 1);
  // A single call is no longer pending once it has run.
  EXPECT_FALSE(HasPendingCall(*blinker));
  engine.RunFor(3, 0.1);
  EXPECT_EQ(blinker->blinks, 1);
}

TEST_F(DelayedCallsTest, RepeatingUntilCancelledOrDestroyed) {
  // The first number is the delay, the second the interval: calls are due at 0.5, 1.5 and 2.5 s.
  // Stop at 2.7 s comes before the one due at 3.5, so three remain.
  CallRepeating(*blinker, "Blink", 0.5, 1.0);
  CallLater(*blinker, "Stop", 2.7);
  engine.RunFor(5, 0.1);
  ASSERT_EQ(blinker->blinks, 3);
  // A call runs on a frame, and frames are 0.1 s apart, so it can come up to one step late.
  EXPECT_NEAR(blinker->at[0], 0.5, 0.11);
  EXPECT_NEAR(blinker->at[1], 1.5, 0.11);
  EXPECT_NEAR(blinker->at[2], 2.5, 0.11);

  CallRepeating(*blinker, "Blink", 0, 0);  // every frame
  engine.RunFor(0.3, 0.1);
  // The three earlier blinks plus one for each of the three frames.
  EXPECT_EQ(blinker->blinks, 6);
  SceneObject::Destroy(blinker->sceneObject());
  engine.RunFrame(0.1);
  // A new object may take the slot the lamp has freed; the lamp's repeating call must not reach
  // it.
  SceneObject::Create("Other");
  engine.RunFor(1, 0.1);  // nothing runs on the destroyed lamp
}

TEST_F(DelayedCallsTest, AnUnknownMethodSchedulesNothing) {
  LogCapture log;
  // The name is checked when the call is scheduled: the error is there without a frame having run,
  // and nothing is left pending.
  CallLater(*blinker, "Blonk", 1);
  EXPECT_FALSE(HasPendingCall(*blinker));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.ContainsFragment("Blinker on Lamp has no method \"Blonk\" to call by name"));
}

}  // namespace
}  // namespace engine
