/*
 * Checks two reads of remote configuration values: a tutorial level parsed as a whole number, with
 * a fallback, and a leader board switch that remembers its last good value. Values go in through
 * FirebaseRemoteConfig's defaults and come out through Utilities, while a log capture shows what a
 * read reports. A value counts only after vendor::Settle has run, so the first test reaches the
 * unsettled state by leaving that call out.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "game/foundation/RemoteScreenValues.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/firebase/RemoteConfig.h"

namespace {

using vendor::firebase::FirebaseRemoteConfig;

constexpr const char* kLine = "<UNLOCK LEVEL FROM FIREBASE ERROR>: ";

void SetDefaults(std::map<std::string, vendor::firebase::DefaultValue> values) {
  auto task = FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(std::move(values));
  // The assertion below needs the task finished, and Settle lets it finish. A failed ASSERT leaves
  // just this helper, not the test that called it.
  vendor::Settle();
  ASSERT_TRUE(task.isCompleted());
}

TEST(RemoteScreenValuesTest, ATutorialLevelIsTheWholeRemoteNumberOrTheDefaultWithTheReason) {
  struct Case {
    const char* name;
    std::optional<std::string> remote;  // none: the key has no value
    bool settled;                       // false: the remote configuration has not taken its values yet
    int level;
    const char* reason;  // the line's reason, or none
  };
  const Case cases[] = {
      {"a whole number", "12", true, 12, nullptr},
      {"a negative one", "-3", true, -3, nullptr},
      {"trailing letters", "12abc", true, 7, "\"12abc\" is not a whole number"},
      {"out of range", "4294967296", true, 7, "\"4294967296\" is out of range"},
      {"no such key", std::nullopt, true, 7, "the value is missing"},
      {"not started", "12", false, 7, "the value is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row: the missing-key row expects no value although earlier rows set
    // the same key.
    engine::Engine engine;
    if (c.remote && c.settled) SetDefaults({{"ShopTutorialOpenLevel", *c.remote}});
    if (c.remote && !c.settled) {
      auto pending = FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync({{"ShopTutorialOpenLevel", *c.remote}});
      (void)pending;
    }
    // Capturing starts after the setup, so what it holds comes from the read.
    engine::LogCapture log;
    EXPECT_EQ(Utilities::TutorialOpenLevelFireBase("ShopTutorialOpenLevel", 7), c.level);
    EXPECT_EQ(log.ContainsFragment(kLine), c.reason != nullptr);
    if (c.reason) {
      EXPECT_TRUE(log.Contains(engine::LogType::Info, std::string(kLine) + c.reason));
    }
  }
}

TEST(RemoteScreenValuesTest, TheLeaderBoardSwitchKeepsItsLastGoodValue) {
  engine::Engine engine;
  engine::LogCapture log;
  EXPECT_FALSE(Utilities::showLeaderBoard()) << "no value reads as off";
  SetDefaults({{"showLeaderBoard", std::string("maybe")}});
  EXPECT_FALSE(Utilities::showLeaderBoard()) << "false until a read succeeds";
  SetDefaults({{"showLeaderBoard", true}});
  EXPECT_TRUE(Utilities::showLeaderBoard());
  // The last good value is now true, so the same text that read as false above reads as true here.
  SetDefaults({{"showLeaderBoard", std::string("maybe")}});
  EXPECT_TRUE(Utilities::showLeaderBoard()) << "a bad value keeps the last good one";
  SetDefaults({{"showLeaderBoard", false}});
  EXPECT_FALSE(Utilities::showLeaderBoard());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_FALSE(log.ContainsFragment(kLine));
}

}  // namespace
