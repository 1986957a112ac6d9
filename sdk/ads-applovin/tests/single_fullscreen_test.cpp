#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/ads-applovin/SingleFullScreenAd.h"
#include "sdk/ads-applovin/UnitFullScreenAd.h"
#include "sdk/ads-applovin/tests/ApplovinFixture.h"
#include "sdk/ads-applovin/tests/FullScreenTrace.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using Interstitials::InterstitialAd;
using RewardedVideos::RewardedVideoAd;
using testing::Trace;
using Toskel::testing::Line;
using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::MaxSdkCallbacks;
using vendor::applovin::MaxSdkTesting;
using Texts = std::vector<std::string>;

// They hold back loads like every AppLovin ad, but are no units: the several-unit layers cannot take them.
static_assert(std::is_base_of_v<IApplovinAd, InterstitialAd> && std::is_base_of_v<IAdFullScreen, InterstitialAd>);
static_assert(std::is_base_of_v<IApplovinAd, RewardedVideoAd> && std::is_base_of_v<IAdFullScreen, RewardedVideoAd>);
// Should either class ever become a unit ad, the build stops here, before a test runs.
static_assert(!std::is_base_of_v<IApplovinUnitAd, InterstitialAd> && !std::is_base_of_v<IApplovinUnitAd, RewardedVideoAd>);

Line Debug(std::string text) { return Toskel::testing::Info(std::move(text)); }  // Debug reaches the log as Info

// One row of the table the tests loop over: what differs between the two formats in names, log
// texts, settings field and ways to make an ad. Rows are filled by position, so a new field must
// be put at the same place in both.
struct Format {
  const char* name;
  AdFormat max;
  std::string tag;       // of the initialize lines
  std::string loadCall;  // MAX's, by name
  std::string readyCall;
  std::string showCall;
  std::string invalidId;
  std::string handler;       // the handlers' common start: "OnInterstitial"
  std::string displayFailed;  // the display failure's handler
  // A pointer to member rather than a copied id, so a test can change the setting while an ad is
  // alive.
  std::string ApplovinMediationServiceConfig::*settingsId;
  // Takes no id, since the ad reads the settings; makeTwin has to be given one.
  std::function<std::unique_ptr<SingleFullScreenAd>()> make;
  std::function<std::unique_ptr<UnitFullScreenAd>(const std::string&)> makeTwin;
};

// The index of a row is also used to pair it with the ad made from it, so ads must be created in
// this order.
const Format kFormats[] = {
    {"interstitial", AdFormat::Interstitial, "[INTERSTITIALAD]", "LoadInterstitial", "IsInterstitialReady",
     "ShowInterstitial", "Interstitial ID is invalid", "OnInterstitial", "OnInterstitialAdFailedToDisplay",
     &ApplovinMediationServiceConfig::_androidInterstitialAdUnitID,
     [] { return std::make_unique<InterstitialAd>(); },
     [](const std::string& id) { return std::make_unique<UnitInterstitialAd>(id); }},
    {"rewarded", AdFormat::Rewarded, "[REWARDEDAD]", "LoadRewardedAd", "IsRewardedAdReady", "ShowRewardedAd",
     "Rewarded Video ID is invalid", "OnRewardedAd", "OnRewardedAdFailedToDisplay",
     &ApplovinMediationServiceConfig::_androidRewardedVideoAdUnitID,
     [] { return std::make_unique<RewardedVideoAd>(); },
     [](const std::string& id) { return std::make_unique<UnitRewardedVideoAd>(id); }},
};

class SingleAds : public testing::ApplovinFixture {
 protected:
  // Gives a reference into the live settings; assigning to it changes what an existing ad reads at
  // its next use.
  std::string& SettingsId(const Format& format) { return Settings().*format.settingsId; }
  // The clamp keeps the start iterator within the list when `from` is larger than the number of
  // lines; the result is then empty.
  std::vector<Line> LinesFrom(std::size_t from) const {
    const std::vector<Line> lines = ServiceLines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  // The list of calls is fetched once, so both iterators belong to the same vector.
  static Texts CallsFrom(std::size_t from) {
    const Texts calls = MaxSdkTesting::calls();
    return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
  }
};

TEST_F(SingleAds, TheSettingsIdIsUsedAsStoredAndReadAgainAtEveryUse) {
  ASSERT_TRUE(vendor::WriteBehaviour(vendor::kAppLovin, {{"units", {{" single ", {{"load", {{"delaySeconds", 0.2}}}}}}}}));
  for (const Format& format : kFormats) SettingsId(format) = " single ";
  // The ads are made before MAX starts, so the id in their records can only come from the
  // settings.
  std::vector<std::unique_ptr<SingleFullScreenAd>> ads;
  for (const Format& format : kFormats) {
    ads.push_back(format.make());
    EXPECT_EQ(ads.back()->Data()->Id, " single ") << format.name << ": the record held from construction";
    EXPECT_FALSE(ads.back()->IsLoaded()) << format.name << ": MAX has not started";
  }
  StartMax();
  for (std::size_t i = 0; i < ads.size(); ++i) {
    const Format& format = kFormats[i];
    SingleFullScreenAd& ad = *ads[i];
    SCOPED_TRACE(format.name);
    ad.Initialize();
    Trace trace(ad);
    // Counted after Initialize, so the list checked below holds just the calls of Load and of the
    // one IsLoaded check.
    const std::size_t calls = MaxSdkTesting::calls().size();
    ad.Load();
    EXPECT_EQ(ad.Data()->Id, " single ");
    EXPECT_EQ(ad.Data()->Format, format.max == AdFormat::Rewarded ? "REWARDED" : "INTER");
    Run(0.5);
    EXPECT_TRUE(ad.IsLoaded());
    // Load asks whether an ad is ready, gets false and so requests one. The last line, with true,
    // comes from the IsLoaded check just above, after the 0.2 second load has finished.
    EXPECT_EQ(CallsFrom(calls), (Texts{format.readyCall + "(\" single \") -> false", format.loadCall + "(\" single \")",
                                       format.readyCall + "(\" single \") -> true"}));

    // The settings change under the ad: each use reads them.
    const std::size_t lines = ServiceLines().size();
    // MAX still holds a filled ad for " single ", yet with the setting empty the ad counts as
    // neither enabled nor loaded.
    SettingsId(format) = "";
    EXPECT_FALSE(ad.Enabled());
    EXPECT_FALSE(ad.IsLoaded());
    const std::size_t eventsBefore = trace.events.size();
    ad.Load();
    EXPECT_EQ(LinesFrom(lines), std::vector<Line>{Toskel::testing::Error(format.invalidId)});
    EXPECT_EQ(trace.events.size(), eventsBefore) << "an invalid id raises nothing";
    SettingsId(format) = "other";
    EXPECT_TRUE(ad.Enabled());
    // Nothing was loaded for "other". The call still goes out under the new id, which shows that
    // Show does not keep the id the ad was loaded with.
    ad.Show("Menu");
    EXPECT_EQ(MaxSdkTesting::calls().back(), format.showCall + "(\"other\", \"Menu\", \"" + CustomDataText() + "\")");
  }
}

TEST_F(SingleAds, EveryCallbackOfTheFormatCountsAndInitializeSubscribesOnce) {
  StartMax();
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    SettingsId(format) = "single";
    std::unique_ptr<SingleFullScreenAd> ad = format.make();
    // The twin's own id lets the test below raise one callback that is meant for it and one that
    // is not.
    std::unique_ptr<UnitFullScreenAd> twin = format.makeTwin("twin");
    // The lists of both formats are added up, so the same check serves either row. The later count
    // is two higher: one handler for the ad in spite of its two Initialize calls, and one for the
    // twin.
    const std::size_t listsBefore =
        MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() + MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size();
    const std::size_t lines = ServiceLines().size();
    ad->Initialize();
    ad->Initialize();
    EXPECT_TRUE(ad->Initialized());
    EXPECT_EQ(LinesFrom(lines), (std::vector<Line>{Toskel::testing::Info(format.tag + " Attempt to initialize ad"),
                                                   Toskel::testing::Info(format.tag + " Initializing ad"),
                                                   Toskel::testing::Info(format.tag + " Attempt to initialize ad")}));
    twin->Initialize();
    EXPECT_EQ(MaxSdkCallbacks::Interstitial().OnAdLoadedEvent.size() + MaxSdkCallbacks::Rewarded().OnAdLoadedEvent.size(),
              listsBefore + 2);

    // The ad has not been asked to load, but the raised fill still counts; BannerAd, by contrast,
    // drops callbacks until its first load.
    Trace single(*ad), unit(*twin);
    AdInfo info;
    info.AdUnitIdentifier = "someone-else";
    info.NetworkName = "Net";
    // This id belongs to neither ad. The single ad takes the fill anyway and puts the foreign id
    // in its record, while the twin ignores it.
    ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Loaded, "someone-else", info));
    ASSERT_TRUE(MaxSdkTesting::Raise(format.max, AdEvent::Clicked, "twin", info));
    Run(0.2);
    EXPECT_EQ(single.events, (Texts{"Loaded", "LoadedStatusChanged", "AdDataObtained", "Clicked"}));
    EXPECT_EQ(unit.events, Texts{"Clicked"}) << "the twin hears only its own id";
    EXPECT_EQ(ad->Data()->Id, "someone-else") << "the record is filled from what MAX said";
    EXPECT_EQ(ad->Data()->Source, "Net");
  }
}

TEST_F(SingleAds, OnlyInitializeTheCallbacksAndTheInvalidIdLog) {
  StartMax();
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    const bool rewarded = format.max == AdFormat::Rewarded;
    SettingsId(format) = "single";
    // The 0.2 second load and the 0.3 second show both end well within the runs of 0.5 and 1
    // second below, so each phase is complete before the next begins.
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin, {{"units", {{"single", {{"load", {{"delaySeconds", 0.2}, {"revenue", 0.002}}},
                                                   {"show", {{"durationSeconds", 0.3}, {"click", true}}}}}}}}));
    std::unique_ptr<SingleFullScreenAd> ad = format.make();
    ad->Initialize();
    Trace trace(*ad);
    // Both counts are taken after Initialize, whose lines are checked elsewhere, so an extra line
    // from Load or Show would show up in the comparison.
    const std::size_t lines = ServiceLines().size();
    const std::size_t calls = MaxSdkTesting::calls().size();

    // Three loads while held back become one, without a line.
    ad->BlockLoad();
    for (int i = 0; i < 3; ++i) ad->Load();
    ad->UnblockLoad();
    // The first UnblockLoad already carried out the held load; the second finds nothing to do, as
    // the count of load calls confirms.
    ad->UnblockLoad();
    Run(0.5);
    ad->Show("Tag");
    Run(1);
    // The load fails, and a show without an ad fails to display.
    ASSERT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin, {{"units", {{"single", {{"load", {{"delaySeconds", 0.2}, {"result", "fail"}}}}}}}}));
    // The earlier ad was used up by the show, so this load really reaches MAX and fails.
    ad->Load();
    Run(0.5);
    ad->Show(std::nullopt);
    Run(0.2);

    Texts loads;
    for (const std::string& call : CallsFrom(calls)) {
      if (call.starts_with(format.loadCall)) loads.push_back(call);
    }
    // One call for the three held loads and one for the failing load; closing the ad does not
    // start another by itself.
    EXPECT_EQ(loads, (Texts{format.loadCall + "(\"single\")", format.loadCall + "(\"single\")"}));
    // Both formats must give this same list. A load raises LoadedStatusChanged when it starts and
    // again after Loaded when it fills, but a failed load raises FailedToLoad without a second
    // status change. Closed carries true for the interstitial too, although it has no reward.
    Texts expectedEvents = {"LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained", "Shown",
                            "RevenueDataObtained", "Clicked", "Closed(true)", "LoadedStatusChanged", "FailedToLoad",
                            "ErrorDataObtained(Load -2)", "FailedToShow", "ErrorDataObtained(Display -6)"};
    EXPECT_EQ(trace.events, expectedEvents);

    // The text of MAX's answer follows a handler's line, untagged: "[AdInfo ...", "[ErrorInfo ...".
    struct Expected {
      Line line;
      bool prefix = false;
    };
    const std::string& on = format.handler;
    std::vector<Expected> expected = {
        {Debug(on + "Loaded: single")},
        {Debug("[AdInfo adUnitIdentifier: single,"), true},
        {Debug(on + "Displayed: single")},
        {Debug(on + "RevenuePaid: single")},
        {Debug(on + "Clicked: single")},
    };
    // The reward is logged before the Hidden line, which fits the close carrying true for this
    // format.
    if (rewarded) {
      expected.push_back({Debug(on + "ReceivedReward: single")});
      expected.push_back({Debug("[Reward label: coins, amount: 1]")});
    }
    expected.push_back({Debug(on + "Hidden: single")});
    expected.push_back({Toskel::testing::Error(on + "LoadFailed: single")});
    expected.push_back({Toskel::testing::Error("[ErrorInfo code: -2 (NoFill)"), true});
    expected.push_back({Toskel::testing::Error(format.displayFailed + ": single")});
    expected.push_back({Toskel::testing::Error("[ErrorInfo code: -6 (AdNotReady)"), true});
    const std::vector<Line> written = LinesFrom(lines);
    // An assertion rather than an expectation, because the loop below indexes `written` by the
    // positions of `expected`.
    ASSERT_EQ(written.size(), expected.size()) << ::testing::PrintToString(written);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].line.text);
      EXPECT_EQ(written[i].type, expected[i].line.type);
      if (expected[i].prefix) EXPECT_TRUE(written[i].text.starts_with(expected[i].line.text)) << written[i].text;
      else EXPECT_EQ(written[i].text, expected[i].line.text);
    }
  }
}

TEST_F(SingleAds, ARewardedCloseCarriesTrueOnlyForARewardSinceTheLastShow) {
  StartMax();
  Settings()._androidRewardedVideoAdUnitID = "single";
  // With this duration the show produces no close of its own: three Hidden callbacks are raised by
  // hand and exactly three closes are expected.
  ASSERT_TRUE(vendor::WriteBehaviour(
      vendor::kAppLovin, {{"units", {{"single", {{"load", {{"delaySeconds", 0.2}}}, {"show", {{"durationSeconds", -1}}}}}}}}));
  RewardedVideoAd ad;
  ad.Initialize();
  Trace trace(ad);
  ad.Load();
  Run(0.5);
  ad.Show("Retry");
  Run(0.2);
  // A reward from any unit counts, as every callback does; the close after it carries true, the next one false.
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::ReceivedReward, "another", AdInfo{}));
  // The first close uses up the reward, so the second, with no reward in between, carries false.
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::Hidden, "single", AdInfo{}));
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::Hidden, "single", AdInfo{}));
  // A reward left over from before a show does not count for it.
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::ReceivedReward, "single", AdInfo{}));
  // Gives the reward time to be handled before the next Show; if it came after the show instead,
  // it would count for it.
  Run(0.2);
  // Show clears the waiting reward, so the close after it carries false even though the reward
  // named this very unit.
  ad.Show("Retry");
  ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Rewarded, AdEvent::Hidden, "single", AdInfo{}));
  Run(0.2);
  Texts closes;
  for (const std::string& event : trace.events) {
    if (event.starts_with("Closed")) closes.push_back(event);
  }
  // In order: a close after a reward, a close without one, and a close whose reward came before
  // the show.
  EXPECT_EQ(closes, (Texts{"Closed(true)", "Closed(false)", "Closed(false)"}));
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
