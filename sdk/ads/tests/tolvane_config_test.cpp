#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the date-time utility's Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneConfig.h"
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
  EXPECT_EQ(config.FirstInterstitialShowCap + config.RewardedVideoInterstitialCap + config.InterstitialShowCap +
                config.FirstAppOpenShowCap + config.AppOpenShowCap,
            0);
  EXPECT_EQ(config.MaxEcpmThreshold, 2500);
  EXPECT_EQ(config.FullscreenAdWrapperIntersBeforeForcedRewarded, 2);
  const std::vector<std::string> total{"ad_revenue_total"};
  EXPECT_EQ(config.CustomInterstitialRevenueEventsToFirebase, total);
  EXPECT_EQ(config.CustomRewardedVideoRevenueEventsToFirebase, total);
  EXPECT_EQ(config.CustomAppOpenRevenueEventsToFirebase, total);
  EXPECT_TRUE(config.CustomBannerRevenueEventsToFirebase.empty());
  EXPECT_TRUE(config.CustomMrecRevenueEventsToFirebase.empty());
  EXPECT_EQ(config.AdImpressionCountEventThresholds, (std::vector<int>{30, 50}));
  EXPECT_TRUE(config.TestDeviceIds.empty());

  config.BannerEcpmEventThresholds.push_back(5000);
  EXPECT_EQ(config.InterstitialEcpmEventThresholds, (std::vector<int>{100, 500, 1000}));
  EXPECT_EQ(TolvaneConfig().BannerEcpmEventThresholds, (std::vector<int>{100, 500, 1000}));
}

TEST_F(TolvaneSettings, TwentySixFieldsAreRemoteUnderTheirKeysAndOnlyTheTestDevicesAreJson) {
  std::vector<std::string> remote;
  for (const engine::Field& field : engine::FieldsOf<TolvaneConfig>()) {
    const auto* mark = field.Attribute<RemoteSettingAttribute>();
    if (!mark) continue;
    EXPECT_FALSE(mark->UseAsDefault()) << field.name();
    const bool json = mark->ParserType() == RemoteSettingAttribute::Parser::JSON;
    if (json || field.name() == "Enabled" || field.name() == "FullscreenAdWrapperIntersBeforeForcedRewarded") {
      remote.push_back(field.name() + " <- " + mark->Name() + (json ? " (JSON)" : ""));
    }
    EXPECT_EQ(json, field.name() == "TestDeviceIds") << field.name();
  }
  EXPECT_EQ(remote, (std::vector<std::string>{
                        "Enabled <- adsEnabled",
                        "FullscreenAdWrapperIntersBeforeForcedRewarded <- fullscreenAdWrapperIntersBeforeForcedRewarded",
                        "TestDeviceIds <- adsTestDevices (JSON)",
                    }));
  std::size_t marked = 0;
  for (const engine::Field& field : engine::FieldsOf<TolvaneConfig>()) marked += field.Attribute<RemoteSettingAttribute>() != nullptr;
  EXPECT_EQ(marked, 26u);
  EXPECT_EQ(engine::FieldsOf<TolvaneConfig>().size(), 46u) << "AutoInitialize and the 45 of the ads settings";
}

TEST_F(TolvaneSettings, RemoteValuesThatDoNotFitKeepTheAssetsValue) {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  ASSERT_NE(config, nullptr);
  const engine::FieldTable& fields = engine::FieldsOf<TolvaneConfig>();
  struct Case {
    const char* field;
    engine::Json value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"InterstitialShowCap", 45, true},
      {"InterstitialShowCap", -10, false},
      {"TestDeviceIds", R"(["device-a","device-b"])", true},
      {"TestDeviceIds", R"(["device-a")", false},
      {"Enabled", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.value.dump());
    const engine::Json before = fields.Find(c.field)->Get(*config);
    const bool taken = CavishModule::SetRemoteField(*config, *fields.Find(c.field), c.value, Tolvane::Instance().Logger());
    EXPECT_EQ(taken, c.taken);
    if (!taken) {
      EXPECT_EQ(fields.Find(c.field)->Get(*config), before);
    }
  }
  EXPECT_EQ(config->InterstitialShowCap, 45);
  EXPECT_EQ(config->TestDeviceIds, (std::vector<std::string>{"device-a", "device-b"}));
  EXPECT_FALSE(config->Enabled);
  EXPECT_TRUE(config->InternetRequired);
}

TEST_F(TolvaneSettings, TheShippedAssetLoadsWhole) {
  std::shared_ptr<TolvaneConfig> shipped = Tolvane::Config();
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Error) + capture.Count(engine::LogType::Warning), 0u);
  EXPECT_FALSE(shipped->AutoInitialize);  // the start-up chain starts it
  ASSERT_NE(shipped->NoAdsItem(), nullptr);
  EXPECT_EQ(shipped->NoAdsItem()->Id(), "no_ads");
  EXPECT_TRUE(shipped->TestDeviceIds.empty());
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
