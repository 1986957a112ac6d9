/*
 * Checks how event names are built and how an event key becomes a vendor's token or a conversion
 * value. Both fixtures write straight into Ondrel's shared settings, which OndrelUtility then
 * reads, so a test sets its fields first and calls the function after. The larger tests are tables
 * whose rows hold a callable, run by the loop only once that row's settings or phone system are in
 * place. The log is part of the contract: an unknown token key warns, while the conversion lookup
 * stays silent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Phone.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/analytics/tests/AnalyticsFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using Models::AnalyticsEvent;
using Models::CoarseValue;
using Models::ConversionValue;
using Services::Adjust::IAdjustAnalyticsService;
using Services::Corvane::ICorvaneAnalyticsService;
using Services::Firebase::IFirebaseAnalyticsService;

class EventNames : public AnalyticsFixture {
 protected:
  // A reference to the live settings, not a copy: what a test assigns here is what the builders
  // read.
  OndrelConfig& config() { return *Ondrel::Config(); }
};

// Each builder joins its tag from the settings with the number in the tag's own format; a format
// that is no number format, or none, gives the plain digits.
TEST_F(EventNames, BuildersJoinTheirTagWithTheNumberInTheirFormat) {
  // Member pointers let each row name the tag and format fields it exercises, so one loop can set
  // them.
  struct Case {
    const char* name;
    std::string OndrelConfig::*tag;
    std::string OndrelConfig::*formatter;  // none: the name has no format of its own
    std::string tagValue;
    std::string formatterValue;
    // Deferred because the result depends on settings that the loop writes after the table is
    // built.
    std::function<std::string()> build;
    std::string expected;
  };
  // Worked rows: with tag "level" and format "D3", 12 becomes 012 and the name level012_complete;
  // "N0" turns 12500 into 12,500. The sign is kept, as in level-3_fail. The 64-bit rows use values
  // beyond 32 bits, so narrowing would change the digits. A purchase name uses the text after the
  // last dot of the id, the whole id when there is no dot, and nothing when the dot comes last; a
  // failure reason follows after another underscore.
  const std::vector<Case> cases = {
      {"level, default", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter, "level", "",
       [] { return OndrelUtility::GetLevelEventName(12, "start"); }, "level12_start"},
      {"level, negative", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter, "level", "",
       [] { return OndrelUtility::GetLevelEventName(-3, "fail"); }, "level-3_fail"},
      {"level, padded", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter, "level", "D3",
       [] { return OndrelUtility::GetLevelEventName(12, "complete"); }, "level012_complete"},
      {"level, unsigned 32-bit", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter,
       "stage", "", [] { return OndrelUtility::GetLevelEventName(7u, "restart"); }, "stage7_restart"},
      {"level, 64-bit", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter, "level", "",
       [] { return OndrelUtility::GetLevelEventName(std::int64_t{-5000000000}, "start"); }, "level-5000000000_start"},
      {"level, unsigned 64-bit", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter,
       "level", "", [] { return OndrelUtility::GetLevelEventName(std::uint64_t{18446744073709551615u}, "up"); },
       "level18446744073709551615_up"},
      {"level, no number format", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter,
       "level", "{0}", [] { return OndrelUtility::GetLevelEventName(7, "start"); }, "level7_start"},
      {"level, empty type", &OndrelConfig::DefaultLevelEventTag, &OndrelConfig::DefaultLevelEventFormatter, "level",
       "", [] { return OndrelUtility::GetLevelEventName(2, ""); }, "level2_"},
      {"eCPM", &OndrelConfig::DefaultECPMEventTag, &OndrelConfig::DefaultECPMEventFormatter, "ecpmGreaterThan", "",
       [] { return OndrelUtility::GetECPMEventName(50); }, "ecpmGreaterThan50"},
      {"eCPM, padded", &OndrelConfig::DefaultECPMEventTag, &OndrelConfig::DefaultECPMEventFormatter, "ecpm", "D4",
       [] { return OndrelUtility::GetECPMEventName(50); }, "ecpm0050"},
      {"cumulative revenue", &OndrelConfig::DefaultCumulativeRevenueEventTag,
       &OndrelConfig::DefaultCumulativeRevenueEventFormatter, "cumulativeRevenueGreaterThan", "",
       [] { return OndrelUtility::GetCumulativeRevenueEventName(100); }, "cumulativeRevenueGreaterThan100"},
      {"cumulative revenue, grouped", &OndrelConfig::DefaultCumulativeRevenueEventTag,
       &OndrelConfig::DefaultCumulativeRevenueEventFormatter, "revenue", "N0",
       [] { return OndrelUtility::GetCumulativeRevenueEventName(12500); }, "revenue12,500"},
      {"revenue count", &OndrelConfig::DefaultCumulativeRevenueCountEventTag,
       &OndrelConfig::DefaultCumulativeRevenueCountEventFormatter, "cumulativeRevenueCountGreaterThan", "",
       [] { return OndrelUtility::GetCumulativeRevenueCountEventName(5); }, "cumulativeRevenueCountGreaterThan5"},
      {"revenue count, padded", &OndrelConfig::DefaultCumulativeRevenueCountEventTag,
       &OndrelConfig::DefaultCumulativeRevenueCountEventFormatter, "count", "D2",
       [] { return OndrelUtility::GetCumulativeRevenueCountEventName(5); }, "count05"},
      {"impression count, plain digits", &OndrelConfig::DefaultAdImpressionEventTag, nullptr, "adimpsx", "",
       [] { return OndrelUtility::GetAdImpressionCountEventName(10); }, "adimpsx10"},
      {"purchase, last part of the id", &OndrelConfig::DefaultIAPEventTag, nullptr, "iap_", "",
       [] { return OndrelUtility::GetIapEventName("com.game.gold"); }, "iap_gold"},
      {"purchase, id without a dot", &OndrelConfig::DefaultIAPEventTag, nullptr, "iap_", "",
       [] { return OndrelUtility::GetIapEventName("gold"); }, "iap_gold"},
      {"purchase, id ending in a dot", &OndrelConfig::DefaultIAPEventTag, nullptr, "iap_", "",
       [] { return OndrelUtility::GetIapEventName("com.game."); }, "iap_"},
      {"purchase failure", &OndrelConfig::DefaultIAPEventTag, nullptr, "buy_", "",
       [] { return OndrelUtility::GetIapEventName("com.game.gold", "cancelled"); }, "buy_gold_cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row from default settings, so a format such as "D4" from one row cannot reach
    // the next.
    const OndrelConfig defaults;
    config() = defaults;
    config().*c.tag = c.tagValue;
    // A null member pointer marks a name without a format field; going through it would be
    // undefined.
    if (c.formatter) config().*c.formatter = c.formatterValue;
    EXPECT_EQ(c.build(), c.expected);
  }
}

// Fills the catalogue with a plain level event, a purchase with different Android and iOS tokens
// and a conversion, and a third entry for the silent case.
class Tokens : public AnalyticsFixture {
 protected:
  Tokens() {
    // The first text is the general token, the second the attribution token, the third its iOS
    // override.
    Ondrel::Config()->events = {
        {"level12_start", AnalyticsEvent("lvl12s", "k3j2h1", "")},
        {"purchase", AnalyticsEvent("buy", "android1", "ios1", ConversionValue(3, CoarseValue::High, true))},
        {"silent", AnalyticsEvent("", "", "")},
    };
    // Leaves only lines written by the test itself for the log check.
    capture.Clear();
  }
};

// The attribution vendor takes its own token, on iOS the override; every other vendor the entry's
// token, on every phone. A name the catalogue lacks goes out unchanged after a Warn line.
TEST_F(Tokens, EachVendorGetsItsTokenOfAKnownKeyAndTheKeyItselfOfAnUnknownOne) {
  // The result is optional because a lookup may have no token to give, as the last row expects.
  struct Case {
    const char* name;
    os::OperatingSystem system;
    std::function<std::optional<std::string>()> lookup;
    std::optional<std::string> expected;
  };
  // On iOS "purchase" gives ios1 to the attribution vendor but buy to the engine vendor; on
  // Android the attribution vendor gets android1. "Purchase" differs from "purchase" by case
  // alone, so it counts as unknown and comes back as is.
  const std::vector<Case> cases = {
      {"firebase", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IFirebaseAnalyticsService>("level12_start"); }, "lvl12s"},
      {"attribution", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IAdjustAnalyticsService>("level12_start"); }, "k3j2h1"},
      {"attribution without override on iOS", os::OperatingSystem::Ios,
       [] { return OndrelUtility::GetToken<IAdjustAnalyticsService>("level12_start"); }, "k3j2h1"},
      {"attribution override on Android", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IAdjustAnalyticsService>("purchase"); }, "android1"},
      {"attribution override on iOS", os::OperatingSystem::Ios,
       [] { return OndrelUtility::GetToken<IAdjustAnalyticsService>("purchase"); }, "ios1"},
      {"engine vendor on iOS", os::OperatingSystem::Ios,
       [] { return OndrelUtility::GetToken<ICorvaneAnalyticsService>("purchase"); }, "buy"},
      {"the hub's own interface", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IAnalyticsService>("purchase"); }, "buy"},
      {"an empty token", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IFirebaseAnalyticsService>("silent"); }, ""},
      {"keys are case-sensitive", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IFirebaseAnalyticsService>("Purchase"); }, "Purchase"},
      {"empty name", os::OperatingSystem::Android,
       [] { return OndrelUtility::GetToken<IAdjustAnalyticsService>(""); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row, since the phone is shared and the previous row may have left it on the
    // other system.
    os::Phone::Current().setOperatingSystem(c.system);
    EXPECT_EQ(c.lookup(), c.expected);
  }
  // Ten lookups, one line: only "Purchase" warns.
  EXPECT_EQ(HubLines(),
            std::vector<Line>{Warn("Event Purchase not found in Ondrel.Config.events. Returning Purchase.")});
}

TEST_F(Tokens, TheConversionValueComesOnlyFromAConversionEntry) {
  // Starts with a value unlike the entry's, so the comparison proves it was overwritten.
  std::optional<ConversionValue> value = ConversionValue(9, 9, false);
  EXPECT_TRUE(OndrelUtility::TryGetConversionValue("purchase", value));
  EXPECT_EQ(value, ConversionValue(3, CoarseValue::High, true));
  // An entry without a conversion and a missing key fail alike. The value still holds purchase's
  // conversion at first, so the nullopt check shows that a failed lookup clears it.
  for (const char* name : {"level12_start", "unknown", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(OndrelUtility::TryGetConversionValue(name, value));
    EXPECT_EQ(value, std::nullopt);
  }
  EXPECT_TRUE(capture.entries().empty()) << "the conversion lookup warns about nothing";
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
