#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/BannerAd.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

class SingleBanner : public testing::MaxFixture {
 protected:
  SingleBanner() {
    EXPECT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"geometry", {{"screenDensity", 2}, {"adaptiveBannerHeight", 50}}},
                                             {"formats", {{"banner", {{"load", {{"delaySeconds", 1000}}}}}}}}));
    // The spaces matter: an id trimmed on the way would no longer match the calls and callbacks
    // expected below.
    Settings()._androidBannerAdUnitID = " single ";
  }
  ApplovinMediationServiceConfig& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  // The callback is delivered on the main thread, and the short run gets it handled before the
  // caller's next check.
  void Raise(AdEvent event, const std::string& id, const std::string& network = "AppLovin") {
    AdInfo info;
    info.AdUnitIdentifier = id;
    info.NetworkName = network;
    ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Banner, event, id, info, {}, {}, vendor::Delivery::MainThread));
    Run(0.1);
  }
  // A caller notes the number of calls before a step and passes it as `from`, so that earlier
  // calls do not count.
  static Texts CallsFrom(std::size_t from, const std::string& prefix) {
    const Texts calls = MaxSdkTesting::calls();
    Texts picked;
    for (std::size_t i = from; i < calls.size(); ++i) {
      if (calls[i].starts_with(prefix)) picked.push_back(calls[i]);
    }
    return picked;
  }
};

TEST_F(SingleBanner, TheWidthRuleAgainstItsTwin) {
  struct Case {
    const char* network;
    float safeAreaPixels;  // wide, at density 2
    std::string single, unit;
  };
  // On 1400 / 2 = 700 points an AdMob fill gives the single banner 320 and the unit 665, 95% of
  // the width. On 900 points they get 780 and 855, the latter again 95%. Another network keeps the
  // full 700. The mixed spellings show that the case of the network name does not matter.
  const std::vector<Case> cases = {
      {"google admob", 1400, "320", "665"}, {"Google AdMob", 1600, "780", "780"},
      {"GOOGLE ADMOB", 1800, "780", "855"}, {"Unity Ads", 1400, "700", "700"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " on " + std::to_string(c.safeAreaPixels / 2) + " points");
    engine::render::Display::setSafeArea({{0, 0}, {c.safeAreaPixels, 2000}});
    const std::string id = "w" + std::to_string(round++);
    Settings()._androidBannerAdUnitID = id;
    BannerAd single;
    UnitBannerAd& unit = UnitBannerAd::New(id + "-unit");
    single.Initialize();
    unit.Initialize();
    single.Load();
    unit.Load();
    Raise(AdEvent::Loaded, id, c.network);
    Raise(AdEvent::Loaded, id + "-unit", c.network);
    // Counted after both loads, so widths set while the banners were created stay out of the
    // comparison.
    const std::size_t from = MaxSdkTesting::calls().size();
    single.Show(std::nullopt);
    unit.Show(std::nullopt);
    EXPECT_EQ(CallsFrom(from, "SetBannerWidth"), (Texts{"SetBannerWidth(\"" + id + "\", " + c.single + ")",
                                                        "SetBannerWidth(\"" + id + "-unit\", " + c.unit + ")"}));
    single.Dispose();
  }
}

TEST_F(SingleBanner, ItsIdItsFilterItsDelayedShowAndItsLines) {
  BannerAd banner;
  EXPECT_TRUE(banner.IsDestroyed());
  banner.Initialize();
  banner.Initialize();
  int loaded = 0;
  engine::ScopedConnection a = banner.Loaded().Connect([&] { ++loaded; });
  // Recorded inside the handler, because a check after Load could not tell which came first, the
  // call to MAX or the event.
  bool createdBeforeStatus = false;
  engine::ScopedConnection b = banner.LoadedStatusChanged().Connect([&] {
    if (!createdBeforeStatus) createdBeforeStatus = Called("CreateBanner(\" single \", 7)");
  });

  Raise(AdEvent::Loaded, " single ");
  EXPECT_EQ(loaded, 0) << "every callback before the first accepted load is dropped";
  banner.Load();
  EXPECT_TRUE(createdBeforeStatus) << "the id as stored, and the banner created before the status changes";
  Raise(AdEvent::Loaded, "single");
  EXPECT_EQ(loaded, 0) << "only the record's id, exactly";
  Raise(AdEvent::Loaded, " single ");
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(banner.IsLoaded());

  const std::size_t from = MaxSdkTesting::calls().size();
  int shown = 0;
  engine::ScopedConnection c = banner.Shown().Connect([&](std::shared_ptr<AdDTO>) { ++shown; });
  // Show raises Shown and hides the banner at once; the ShowBanner call and then the layout line
  // follow in later steps.
  banner.Show("Menu");
  EXPECT_EQ(shown, 1) << "at once";
  EXPECT_TRUE(CallsFrom(from, "ShowBanner").empty());
  EXPECT_EQ(CallsFrom(from, "HideBanner").size(), 1u);
  Run(0.1);
  EXPECT_EQ(CallsFrom(from, "ShowBanner"), Texts{"ShowBanner(\" single \")"}) << "100 ms later";
  EXPECT_FALSE(capture.ContainsFragment("[BANNERAD] Banner layout:"));
  Run(0.1);
  EXPECT_TRUE(capture.ContainsFragment("[BANNERAD] Banner layout:   x: "));

  banner.Hide();
  banner.Destroy();
  const std::vector<Toskel::testing::Line> lines = Toskel::testing::LinesOf(capture, "Tolvane-Applovin");
  Texts texts;
  for (const Toskel::testing::Line& line : lines) {
    if (!line.text.starts_with("[AdInfo") && !line.text.starts_with("[BANNERAD] Banner layout")) {
      texts.push_back(line.text);
    }
  }
  // A single OnBannerAdLoaded line for three raised fills shows that the two dropped ones are not
  // logged either.
  EXPECT_EQ(texts, (Texts{"[BANNERAD] Attempt to initialize banner", "[BANNERAD] Initializing banner",
                          "[BANNERAD] Attempt to initialize banner", "OnBannerAdLoaded:  single ",
                          "[BANNERAD] showed banner network name : AppLovin"}))
      << "Load, Show, Hide and Destroy write nothing";

  Settings()._androidBannerAdUnitID = "";
  // Never initialized, yet Load still reports the empty id.
  BannerAd blank;
  blank.Load();
  EXPECT_FALSE(blank.Enabled());
  EXPECT_EQ(Toskel::testing::LinesOf(capture, "Tolvane-Applovin").back(), Toskel::testing::Error("Banner ID is invalid"));
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
