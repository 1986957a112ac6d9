/*
 * Checks how analytics catalogue entries are printed, loaded from settings JSON and validated. The
 * table-driven tests compare exact text, so a changed separator, capital letter or message wording
 * fails here. The validation cases set the operating system on the shared phone object first,
 * because it decides which adjust token counts, and then read the verdict from a return value and
 * two output arguments. Null input is tested apart, since it follows other rules than an empty
 * catalogue.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Phone.h"
#include "sdk/analytics/OndrelConfig.h"
#include "sdk/analytics/extensions/UtilityExtensions.h"
#include "sdk/analytics/models/AnalyticsEvent.h"
#include "sdk/analytics/services/adjust/IAttributionInfo.h"
#include "sdk/analytics/tests/AnalyticsFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using Extensions::ValidationSeverity;
using Models::AnalyticsEvent;
using Models::CoarseValue;
using Models::ConversionValue;

// The coarse part may be given as an enumerator or a plain integer. An integer that has a name
// prints as that name, so 1 gives "medium"; one without, such as 7 or -2, prints as its digits
// instead of being refused.
TEST(ConversionValueText, FineCoarseAndLockAsTheAttributionVendorReadsThem) {
  struct Case {
    ConversionValue value;
    std::string coarse;
    std::string text;
  };
  const std::vector<Case> cases = {
      {ConversionValue(3, CoarseValue::High, true), "high", "3;high;True"},
      {ConversionValue(0, CoarseValue::Low, false), "low", "0;low;False"},
      {ConversionValue(63, 1, true), "medium", "63;medium;True"},
      {ConversionValue(3, 7, true), "7", "3;7;True"},
      {ConversionValue(-1, -2, false), "-2", "-1;-2;False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.CoarseValue(), c.coarse);
    EXPECT_EQ(c.value.ToString(), c.text);
  }
}

using CatalogueEntry = AnalyticsFixture;

// The separator after the first token stays even when the second is empty, so ("abc", "", "")
// gives "abc;". An empty third token is dropped with its separator, which lets the conversion
// value follow "def" directly in "abc;def;3;high;True".
TEST_F(CatalogueEntry, PrintsItsTokensAndItsConversionValueOnlyWhenItHasThem) {
  struct Case {
    AnalyticsEvent entry;
    std::string text;
  };
  const std::vector<Case> cases = {
      {AnalyticsEvent("abc", "def", "", ConversionValue(3, CoarseValue::High, true)), "abc;def;3;high;True"},
      {AnalyticsEvent("abc", "def", "ghi"), "abc;def;ghi"},
      {AnalyticsEvent("abc", "", ""), "abc;"},
      {AnalyticsEvent("", "", "ghi", ConversionValue(1, 1, false)), ";;ghi;1;medium;False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.entry.ToString(), c.text);
  }
}

TEST_F(CatalogueEntry, ReadsFromTheSettingsAsTheEditorWritesIt) {
  // The coarse value is stored by its name, "High", while ToString prints it in lower case.
  engine::Json file = engine::Json::parse(R"({"token": "lvl", "_adjustToken": "k1", "isConversionEvent": true,
      "ConversionValue": {"FineValue": 3, "_coarseValue": "High", "LockWindow": true}})");
  AnalyticsEvent read;
  ASSERT_TRUE(engine::FieldsOf<AnalyticsEvent>().Load(read, file));
  EXPECT_EQ(read.ConversionValue, ConversionValue(3, CoarseValue::High, true));
  EXPECT_EQ(read.ToString(), "lvl;k1;3;high;True");

  // The null attribution is one shared object, hence the comparison of addresses. Its cost is a
  // present 0.0 and not an empty optional.
  const auto& none = Services::Adjust::NullAttribution::Instance();
  EXPECT_EQ(&none, &Services::Adjust::NullAttribution::Instance());
  EXPECT_EQ(none.costAmount(), std::optional<double>(0.0));
  EXPECT_EQ(none.trackerName(), "");
}

// An entry whose iOS override is set as the editor can leave it: both tokens held as given.
AnalyticsEvent Overridden(std::string token, std::string android, std::string ios) {
  // The two fields are set directly after construction, so the override can be on while the iOS
  // token is still empty.
  AnalyticsEvent entry(std::move(token), std::move(android), "");
  entry._overrideAdjustTokenForIOS = true;
  entry._adjustTokenIOS = std::move(ios);
  return entry;
}

TEST_F(CatalogueEntry, TheCheckCollectsEveryProblemAndKeepsTheWorstSeverity) {
  using Catalogue = std::map<std::string, AnalyticsEvent>;
  struct Case {
    const char* name;
    os::OperatingSystem system;
    Catalogue catalogue;
    std::string message;
    std::optional<ValidationSeverity> severity;
  };
  // The same entry, Overridden("a", "b", ""), gives one line on Android, where "b" is the token in
  // use, and two on iOS, where the empty iOS token is in use and so counts as a missing adjust
  // token too. In the last case the map sorts " a" before "b", so the error comes first and the
  // later warning must not lower the severity.
  const std::vector<Case> cases = {
      {"empty catalogue", os::OperatingSystem::Android, {}, "", std::nullopt},
      {"good entry", os::OperatingSystem::Android, {{"level1", AnalyticsEvent("a", "b", "")}}, "", std::nullopt},
      {"both tokens empty: one warning", os::OperatingSystem::Android, {{"level1", AnalyticsEvent("", "", "")}},
       "\n[WARNING] The adjust token and token of item \"level1\" is empty.", ValidationSeverity::Warning},
      {"token empty", os::OperatingSystem::Android, {{"level1", AnalyticsEvent("", "b", "")}},
       "\n[WARNING] The token of item \"level1\" is empty.", ValidationSeverity::Warning},
      {"override with empty iOS token on Android: only that warning", os::OperatingSystem::Android,
       {{"level1", Overridden("a", "b", "")}},
       "\n[WARNING] Override token for IOS is selected yet Adjust IOS Token of item \"level1\" is empty.",
       ValidationSeverity::Warning},
      {"override with empty iOS token on iOS", os::OperatingSystem::Ios, {{"level1", Overridden("a", "b", "")}},
       "\n[WARNING] The adjust token of item \"level1\" is empty."
       "\n[WARNING] Override token for IOS is selected yet Adjust IOS Token of item \"level1\" is empty.",
       ValidationSeverity::Warning},
      {"override with empty Android token", os::OperatingSystem::Android, {{"level1", Overridden("a", "", "c")}},
       "\n[WARNING] The adjust token of item \"level1\" is empty."
       "\n[WARNING] Override token for IOS is selected yet Adjust Android Token of item \"level1\" is empty.",
       ValidationSeverity::Warning},
      {"key and token spaces: two errors, the key's first", os::OperatingSystem::Android,
       {{"level1 ", AnalyticsEvent(" a", "b", "")}},
       "\n[ERROR] The item \"level1 \" ends or starts with a space."
       "\n[ERROR] The token of item \"level1 \" ends or starts with a space character.",
       ValidationSeverity::Error},
      {"attribution token with a space", os::OperatingSystem::Android, {{"level1", AnalyticsEvent("a", "b ", "")}},
       "\n[ERROR] The adjust token of item \"level1\" ends or starts with a space character.",
       ValidationSeverity::Error},
      {"a tab is no space", os::OperatingSystem::Android, {{"level1\t", AnalyticsEvent("a", "b", "")}}, "",
       std::nullopt},
      {"empty key", os::OperatingSystem::Android, {{"", AnalyticsEvent("a", "b", "")}},
       "\n[ERROR] There is an item with an empty key", ValidationSeverity::Error},
      {"an error followed by a warning stays an error", os::OperatingSystem::Android,
       {{" a", AnalyticsEvent("x", "y", "")}, {"b", AnalyticsEvent("", "", "")}},
       "\n[ERROR] The item \" a\" ends or starts with a space."
       "\n[WARNING] The adjust token and token of item \"b\" is empty.",
       ValidationSeverity::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    os::Phone::Current().setOperatingSystem(c.system);
    // Both outputs start with stale values, which shows that the check resets them itself: an
    // empty catalogue must leave an empty message and no severity.
    std::string message = "from an earlier check";
    std::optional<ValidationSeverity> severity = ValidationSeverity::Error;
    // A warning is enough to make the result false; true means that no problem of either severity
    // was found.
    EXPECT_EQ(OndrelConfig::ValidateEvents(&c.catalogue, message, severity), !c.severity.has_value());
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(severity, c.severity);
  }
}

TEST_F(CatalogueEntry, AnAbsentCatalogueOrEntryIsHandledWithoutThrowing) {
  std::string message = "kept";
  std::optional<ValidationSeverity> severity = ValidationSeverity::Warning;
  // A null catalogue passes and leaves both outputs as they were, unlike an empty one, which
  // clears them.
  EXPECT_TRUE(OndrelConfig::ValidateEvents(nullptr, message, severity));
  EXPECT_EQ(message, "kept");
  EXPECT_EQ(severity, ValidationSeverity::Warning);

  message.clear();
  severity.reset();
  // A null entry is an error, although a null catalogue is not.
  EXPECT_FALSE(Extensions::UtilityExtensions::ValidateEvent("level1", nullptr, message, severity));
  EXPECT_EQ(message, "\n[ERROR] The item \"level1\" has null value.");
  EXPECT_EQ(severity, ValidationSeverity::Error);
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
