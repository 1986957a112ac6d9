/*
 * Checks when, on which thread and with what id GetAdid answers, by writing behaviour files,
 * advancing engine time and waiting for the vendor thread. A table covers the shipped file, a slow
 * main-thread answer, a missing id and a failed lookup; a second test calls from a foreign thread
 * and scripts a throw.
 */
#include "platform/standins/adjust/Adjust.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor::adjust {
namespace {

using nlohmann::json;

class AdjustTest : public testing::VendorTest {};

TEST_F(AdjustTest, TheAttributionIdArrivesAsScripted) {
  struct Case {
    const char* name;
    json behaviour;  // null: the shipped file
    std::optional<std::string> adid;
    double delay;
    bool onMainThread;
  };
  // The shipped case must stay first: it writes no behaviour, and each later case writes its own
  // over it.
  const std::vector<Case> cases = {
      {"shipped", nullptr, "0f8fad5bd9cb469fa16570867728950e", 0.2, false},
      {"slow, on the main thread", {{"adid", "abc"}, {"getAdid", {{"delaySeconds", 3.0}, {"thread", "main"}}}}, "abc",
       3.0, true},
      {"the SDK has no id yet", {{"adid", nullptr}}, std::nullopt, 0.0, false},
      {"the lookup fails", {{"adid", "abc"}, {"getAdid", {{"result", "fail"}}}}, std::nullopt, 0.0, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (!test.behaviour.is_null()) WriteBehaviour(kAdjust, test.behaviour);
    bool called = false;
    // Starts with a value no case expects, so an answer of none can be told from no answer.
    std::optional<std::string> adid = "unset";
    std::thread::id thread;
    Adjust::GetAdid([&](std::optional<std::string> id) {
      called = true;
      adid = std::move(id);
      thread = std::this_thread::get_id();
    });
    if (test.delay > 0) {
      // Stops 0.1 seconds short of the delay; the 0.2 seconds below then pass it, so a 3.0 second
      // delay is checked at 2.9 and 3.1.
      engine->RunFor(test.delay - 0.1, 0.1);
      WaitForCallbacks();
      EXPECT_FALSE(called) << "before its delay";
    }
    engine->RunFor(0.2, 0.1);
    WaitForCallbacks();
    ASSERT_TRUE(called);
    EXPECT_EQ(adid, test.adid);
    EXPECT_EQ(thread == std::this_thread::get_id(), test.onMainThread);
  }
  EXPECT_TRUE(log.Contains("answer Adjust.GetAdid callback(none) on the Adjust thread"));
  EXPECT_TRUE(log.Contains("answer Adjust.GetAdid callback(none) after a failed lookup: no attribution id on the Adjust thread"));
}

TEST_F(AdjustTest, AskedFromAnotherVendorsThreadItStillAnswers) {
  std::optional<std::string> adid;
  std::thread other([&] { Adjust::GetAdid([&](std::optional<std::string> id) { adid = std::move(id); }); });
  // Joined first, so the request is made before engine time moves past the shipped 0.2 second
  // delay.
  other.join();
  engine->RunFor(0.4, 0.1);
  WaitForCallbacks();
  EXPECT_EQ(adid, "0f8fad5bd9cb469fa16570867728950e");

  WriteBehaviour(kAdjust, {{"getAdid", {{"result", "throw"}}}});
  // The empty callback is never reached, because the throw comes before anything is scheduled.
  EXPECT_THROW(Adjust::GetAdid({}), VendorError);
}

}  // namespace
}  // namespace vendor::adjust
