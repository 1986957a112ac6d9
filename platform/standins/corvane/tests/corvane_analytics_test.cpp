#include "platform/standins/corvane/CorvaneAnalytics.h"

#include <gtest/gtest.h>

#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor::corvane {
namespace {

using nlohmann::json;

using CorvaneAnalyticsTest = testing::VendorTest;

TEST_F(CorvaneAnalyticsTest, KeepsAndLogsEverySendAndOnlyTheLatestThousand) {
  CorvaneAnalytics::SendStandardEvent(StandardEvent::LevelStart, {{"level_index", 3}}, {{"mode", "hard"}});
  CorvaneAnalytics::SendCustomEvent("bonus");
  // A custom event keeps an empty object as its arguments, but null where no extra parameters were
  // given.
  EXPECT_EQ(CorvaneAnalytics::sentEvents(),
            (std::vector<SentEvent>{{"level_start", {{"level_index", 3}}, {{"mode", "hard"}}, false},
                                    {"bonus", json::object(), nullptr, true}}));
  EXPECT_TRUE(log.Contains("call Analytics.SendStandardEvent(level_start, {\"level_index\":3}, {\"mode\":\"hard\"})"));
  EXPECT_TRUE(log.Contains("call Analytics.SendCustomEvent(bonus)"));

  // With the two sends above this makes 1002, so the two oldest must drop out and "e0" becomes the
  // front.
  for (int sent = 0; sent < 1000; ++sent) CorvaneAnalytics::SendCustomEvent("e" + std::to_string(sent));
  const std::vector<SentEvent> kept = CorvaneAnalytics::sentEvents();
  ASSERT_EQ(kept.size(), 1000u);
  EXPECT_EQ(kept.front().name, "e0");
  EXPECT_EQ(kept.back().name, "e999");
}

}  // namespace
}  // namespace vendor::corvane
