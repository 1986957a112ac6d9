/*
 * Checks the ads settings object: the values a new TolvaneConfig holds, which fields take remote
 * values and under which keys, how a remote value is taken or refused, and what the static event
 * checks report. The first two tests need no loaded asset; the others read the settings through
 * Tolvane::Config(), and the last two also look events up in the analytics catalogue from
 * Ondrel::Config(). Some tests change these loaded objects in place, while the asset test expects
 * an empty TestDeviceIds, so a test must start from freshly loaded settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the date-time utility's Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneConfig.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using CavishModule::Attributes::RemoteSettingAttribute;

using TolvaneSettings = ShippedContentFixture;

TEST_F(TolvaneSettings, ANewObjectHoldsTheDefaultsEachListItsOwn) {
  TolvaneConfig config;
  EXPECT_TRUE(config.Enabled);
  EXPECT_TRUE(config.InternetRequired);
  EXPECT_EQ(config.NoAdsItem(), nullptr);
  EXPECT_TRUE(config.AutoLoadInterstitialAfterInit && config.AutoLoadInterstitialAfterClose);
  EXPECT_TRUE(config.AutoLoadRewardedVideoAfterInit && config.AutoLoadRewardedVideoAfterClose);
  EXPECT_FALSE(config.AutoLoadAppOpenAfterInit);
  // The five caps are compared through their sum, so a failure shows the total and not which cap
  // moved.
  EXPECT_EQ(config.FirstInterstitialShowCap + config.RewardedVideoInterstitialCap + config.InterstitialShowCap +
                config.FirstAppOpenShowCap + config.AppOpenShowCap,
            0);
  EXPECT_EQ(config.MaxEcpmThreshold, 2500);
  EXPECT_EQ(config.FullscreenAdWrapperIntersBeforeForcedRewarded, 2);
  // Three of the custom revenue lists start with this one event, while the banner and MREC lists
  // start empty.
  const std::vector<std::string> total{"ad_revenue_total"};
  EXPECT_EQ(config.CustomInterstitialRevenueEventsToFirebase, total);
  EXPECT_EQ(config.CustomRewardedVideoRevenueEventsToFirebase, total);
  EXPECT_EQ(config.CustomAppOpenRevenueEventsToFirebase, total);
  EXPECT_TRUE(config.CustomBannerRevenueEventsToFirebase.empty());
  EXPECT_TRUE(config.CustomMrecRevenueEventsToFirebase.empty());
  EXPECT_EQ(config.AdImpressionCountEventThresholds, (std::vector<int>{30, 50}));
  EXPECT_TRUE(config.TestDeviceIds.empty());

  // A list shared between fields or objects would show the extra 5000 here. The second check looks
  // at a sibling list of the same object, the third at the same list of a new object.
  config.BannerEcpmEventThresholds.push_back(5000);
  EXPECT_EQ(config.InterstitialEcpmEventThresholds, (std::vector<int>{100, 500, 1000}));
  EXPECT_EQ(TolvaneConfig().BannerEcpmEventThresholds, (std::vector<int>{100, 500, 1000}));
}

TEST_F(TolvaneSettings, TwentySixFieldsAreRemoteUnderTheirKeysAndOnlyTheTestDevicesAreJson) {
  std::vector<std::string> remote;
  // Walks the reflected field table, so the names below come out in the table's order.
  for (const engine::Field& field : engine::FieldsOf<TolvaneConfig>()) {
    const auto* mark = field.Attribute<RemoteSettingAttribute>();
    // A field without the attribute takes no remote value and is left out of the key checks.
    if (!mark) continue;
    EXPECT_FALSE(mark->UseAsDefault()) << field.name();
    const bool json = mark->ParserType() == RemoteSettingAttribute::Parser::JSON;
    // Collects three rows as samples of the field-to-key mapping. An unexpected JSON field would
    // be collected as well and break the comparison below.
    if (json || field.name() == "Enabled" || field.name() == "FullscreenAdWrapperIntersBeforeForcedRewarded") {
      remote.push_back(field.name() + " <- " + mark->Name() + (json ? " (JSON)" : ""));
    }
    // Works in both directions: TestDeviceIds must use the JSON parser, and another marked field
    // must not.
    EXPECT_EQ(json, field.name() == "TestDeviceIds") << field.name();
  }
  EXPECT_EQ(remote, (std::vector<std::string>{
                        "Enabled <- adsEnabled",
                        "FullscreenAdWrapperIntersBeforeForcedRewarded <- fullscreenAdWrapperIntersBeforeForcedRewarded",
                        "TestDeviceIds <- adsTestDevices (JSON)",
                    }));
  std::size_t marked = 0;
  // The comparison adds 1 for a marked field and 0 for an unmarked one. Marking or unmarking a
  // field therefore means changing the 26 below.
  for (const engine::Field& field : engine::FieldsOf<TolvaneConfig>()) marked += field.Attribute<RemoteSettingAttribute>() != nullptr;
  EXPECT_EQ(marked, 26u);
  EXPECT_EQ(engine::FieldsOf<TolvaneConfig>().size(), 46u) << "AutoInitialize and the 45 of the ads settings";
}

// A refused value must leave the field exactly as it was, and SetRemoteField must return false for
// it.
TEST_F(TolvaneSettings, RemoteValuesThatDoNotFitKeepTheAssetsValue) {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  ASSERT_NE(config, nullptr);
  const engine::FieldTable& fields = engine::FieldsOf<TolvaneConfig>();
  struct Case {
    const char* field;
    engine::Json value;
    bool taken;
  };
  // The cases share one settings object, so order matters: -10 is tried after 45 was stored, and
  // the 45 must survive it. The device lists arrive as JSON text, and the second lacks its closing
  // bracket, so it is refused and the first list stays.
  const std::vector<Case> cases = {
      {"InterstitialShowCap", 45, true},
      {"InterstitialShowCap", -10, false},
      {"TestDeviceIds", R"(["device-a","device-b"])", true},
      {"TestDeviceIds", R"(["device-a")", false},
      {"Enabled", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.value.dump());
    // Reading the field back as Json lets one comparison serve int, bool and list fields.
    const engine::Json before = fields.Find(c.field)->Get(*config);
    const bool taken = CavishModule::SetRemoteField(*config, *fields.Find(c.field), c.value, Tolvane::Instance().Logger());
    EXPECT_EQ(taken, c.taken);
    if (!taken) {
      EXPECT_EQ(fields.Find(c.field)->Get(*config), before);
    }
  }
  // The end state after the five cases, with InternetRequired as a field that no case touched.
  EXPECT_EQ(config->InterstitialShowCap, 45);
  EXPECT_EQ(config->TestDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
  EXPECT_FALSE(config->Enabled);
  EXPECT_TRUE(config->InternetRequired);
}

TEST_F(TolvaneSettings, TheShippedAssetLoadsWhole) {
  std::shared_ptr<TolvaneConfig> shipped = Tolvane::Config();
  ASSERT_NE(shipped, nullptr);
  // The settings were fetched above, so messages logged by that load are already in the capture.
  EXPECT_EQ(capture.Count(engine::LogType::Error) + capture.Count(engine::LogType::Warning), 0u);
  EXPECT_FALSE(shipped->AutoInitialize);  // the start-up chain starts it
  // A new object has no item here, so a non-null one shows that the reference came from the asset.
  ASSERT_NE(shipped->NoAdsItem(), nullptr);
  EXPECT_EQ(shipped->NoAdsItem()->Id(), "no_ads");
  EXPECT_TRUE(shipped->TestDeviceIds.empty());
}

TEST_F(TolvaneSettings, EveryEventTheShippedSettingsSendIsInTheShippedCatalogue) {
  const TolvaneConfig& config = *Tolvane::Config();
  std::string message;
  TolvaneConfig::MessageType type;
  // Pointers let one loop cover the five formats without copying their lists.
  for (const std::vector<int>* ecpm : {&config.BannerEcpmEventThresholds, &config.InterstitialEcpmEventThresholds,
                                       &config.RewardedVideoEcpmEventThresholds, &config.AppOpenEcpmEventThresholds,
                                       &config.MrecEcpmEventThresholds}) {
    // This check also fails on an empty list, so the shipped settings must hold at least one eCPM
    // threshold per format.
    EXPECT_TRUE(TolvaneConfig::ValidateEcpmEvents(*ecpm, message, type)) << message;
  }
  for (const std::vector<int>* cumulative :
       {&config.BannerCumulativeRevenueEventThresholds, &config.InterstitialCumulativeRevenueEventThresholds,
        &config.RewardedVideoCumulativeRevenueEventThresholds, &config.AppOpenCumulativeRevenueEventThresholds,
        &config.MrecCumulativeRevenueEventThresholds}) {
    EXPECT_TRUE(TolvaneConfig::ValidateCumulativeRevenueEvents(*cumulative, message, type)) << message;
  }
  EXPECT_TRUE(TolvaneConfig::ValidateAdImpressionCountEventThresholds(config.AdImpressionCountEventThresholds, message,
                                                                      type))
      << message;
  const auto& events = OndrelModule::Ondrel::Config()->events;
  // These names are fixed and not built from a threshold, so the validators above do not cover
  // them.
  for (const char* name : {"ad_shown", "ad_watched", "banner_loaded", "inter_loaded", "rewarded_loaded", "appopen_loaded",
                           "mrec_loaded", "ad_error_data", "ad_revenue_duplicate", "ad_format_repurpose",
                           "ad_revenue_total"}) {
    EXPECT_TRUE(events.contains(name)) << name;
  }
}

// Pins the result, the text and the severity of the checks, including which of two combined checks
// decides the severity.
TEST_F(TolvaneSettings, TheEventChecksNameWhatTheCatalogueLacks) {
  using Severity = OndrelModule::Extensions::ValidationSeverity;
  struct Case {
    const char* name;
    std::function<bool(std::string&, TolvaneConfig::MessageType&)> check;
    bool valid;
    std::string message;  // untouched ("unset") when valid, except for the cumulative check
    TolvaneConfig::MessageType type;
  };
  // The shipped catalogue has the default thresholds' events; drop two count events of it.
  std::shared_ptr<OndrelModule::OndrelConfig> analytics = OndrelModule::Ondrel::Config();
  ASSERT_NE(analytics, nullptr);
  // Only the count events of 50 and 100 go; their revenue events stay. That lets {50, 100, 200}
  // fail the count half alone, with 200 still present in both halves.
  analytics->events.erase("cumulativeRevenueCountGreaterThan50");
  analytics->events.erase("cumulativeRevenueCountGreaterThan100");
  const std::string missing = "These events are missing in Ondrel.Events:\n";
  // A missing name is listed once per threshold, so {7, 100, 7} names 7 twice. The cumulative
  // check joins a revenue part and a count part with a blank line, which leaves "\n\n" when both
  // are empty. For {1, 50} the revenue part lacks 1, the count part lacks 1 and the erased 50, and
  // the count part's warning is the severity that remains.
  const std::vector<Case> cases = {
      {"the shipped eCPM thresholds", [](auto& m, auto& t) { return TolvaneConfig::ValidateEcpmEvents({100, 500, 1000}, m, t); },
       true, "unset", std::nullopt},
      {"a missing name listed twice",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateEcpmEvents({7, 100, 7}, m, t); }, false,
       missing + "ecpmGreaterThan7\necpmGreaterThan7", Severity::Error},
      {"an empty list", [](auto& m, auto& t) { return TolvaneConfig::ValidateEcpmEvents({}, m, t); }, false,
       "The list is empty. Thus, eCPM events will not be sent for this ad type.", Severity::Warning},
      {"cumulative, both present",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateCumulativeRevenueEvents({200, 300}, m, t); }, true, "\n\n",
       std::nullopt},
      {"cumulative, only count events missing: a warning",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateCumulativeRevenueEvents({50, 100, 200}, m, t); }, false,
       "\n\n" + missing + "cumulativeRevenueCountGreaterThan50\ncumulativeRevenueCountGreaterThan100",
       Severity::Warning},
      {"cumulative, revenue events missing: the count check fails last",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateCumulativeRevenueEvents({1, 50}, m, t); }, false,
       missing + "cumulativeRevenueGreaterThan1\n\n" + missing +
           "cumulativeRevenueCountGreaterThan1\ncumulativeRevenueCountGreaterThan50",
       Severity::Warning},
      {"impression counts",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateAdImpressionCountEventThresholds({30, 40}, m, t); }, false,
       missing + "adimpsx40", Severity::Error},
      {"no no-ads item", [](auto& m, auto& t) { return TolvaneConfig::ValidateNoAds(nullptr, m, t); }, false,
       "NoAds Item is null.", Severity::Error},
      {"the shipped no-ads item",
       [](auto& m, auto& t) { return TolvaneConfig::ValidateNoAds(Tolvane::Config()->NoAdsItem(), m, t); }, true,
       "unset", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker shows whether a check wrote to the message: it survives a valid eCPM or no-ads
    // check.
    std::string message = "unset";
    TolvaneConfig::MessageType type;
    EXPECT_EQ(c.check(message, type), c.valid);
    EXPECT_EQ(message, c.message);
    // A valid case leaves the severity without a value, which compares equal to std::nullopt.
    EXPECT_EQ(type, c.type);
  }
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
