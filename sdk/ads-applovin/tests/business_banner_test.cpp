/*
 * Checks the business banner's opening phase, in which a fast banner loads first and other ad
 * types are held back, and what replaces that banner afterwards. The phase ends at the fast
 * banner's show, at its timeout or on Destroy. After it comes a banner over several units with
 * optimization on, or the default unit with it off. Banner loads are scripted too slow to answer
 * by themselves, so the tests raise the callbacks at chosen moments. Unit banners are shared by
 * id, which is why cases in a loop use ids of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/standins/applovin/MaxSdk.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/BusinessBannerAd.h"
#include "sdk/ads-applovin/MultipleBannerAd.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads-applovin/tests/MaxFixture.h"
#include "sdk/ads/Tolvane.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {
namespace {

using vendor::applovin::AdEvent;
using vendor::applovin::AdFormat;
using vendor::applovin::AdInfo;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkTesting;

// Matched as the start of a log line, so it must follow the banner's text exactly. It is expected
// once when a show or the timeout ends the phase, and not at all after Destroy.
constexpr const char* kPhaseEnd = "[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types";

// MAX started; banner and MREC loads answer only when a test raises their callbacks.
class BusinessBanner : public testing::MaxFixture {
 protected:
  // Checks use EXPECT because a constructor cannot contain ASSERT, which returns a value-less
  // result from the function. The 1000 s load delays lie far beyond the roughly 100 s that the
  // longest test runs.
  BusinessBanner() {
    EXPECT_TRUE(vendor::WriteBehaviour(
        vendor::kAppLovin,
        {{"initialize", {{"delaySeconds", 0}, {"thread", "main"}}},
         {"formats",
          {{"banner", {{"load", {{"delaySeconds", 1000}}}, {"refreshSeconds", 0}}},
           {"mrec", {{"load", {{"delaySeconds", 1000}}}, {"refreshSeconds", 0}}}}}}));
    MaxSdk::SetSdkKey("key");
    MaxSdk::InitializeSdk();
    Run(0.2);
    EXPECT_TRUE(MaxSdk::IsInitialized());
    Settings()._androidBannerAdUnitID = "b-default";
    // The spaces are deliberate input: calls and lookups further down use "b-fast", the trimmed
    // id.
    Settings().androidFastBannerAdUnitId = " b-fast ";
    Settings().androidFastBannerTimeout = 5;
    Settings().bannerInitialPollDelay = 1000;
    // Drops the calls made by MAX's own start, so the counts begin with the ad under test.
    MaxSdkTesting::ClearCalls();
  }
  ApplovinMediationServiceConfig& Settings() { return *ApplovinMediationService::LoadedConfig(); }
  // The service's own MREC serves as the example of an ad type that the phase holds back.
  static IAdPartialScreen& Mrec() { return *ApplovinMediationService::Instance().Mrec(); }
  void Raise(AdEvent event, const std::string& id, double revenue = 0.001) {
    AdInfo info;
    info.AdUnitIdentifier = id;
    info.NetworkName = "AppLovin";
    info.Revenue = revenue;
    ASSERT_TRUE(MaxSdkTesting::Raise(AdFormat::Banner, event, id, info, {vendor::applovin::ErrorCode::NoFill, ""}, {},
                                     vendor::Delivery::MainThread));
    Run(0.1);
  }
  // Counts over everything captured in the test so far, so a loop has to subtract the count from
  // before its case.
  std::size_t Lines(std::string_view text) const {
    std::size_t count = 0;
    for (const engine::LogEntry& entry : capture.entries()) count += entry.message.starts_with(text);
    return count;
  }
  static std::size_t Count(const std::string& prefix) {
    std::size_t count = 0;
    for (const std::string& call : MaxSdkTesting::calls()) count += call.starts_with(prefix);
    return count;
  }
};

// Plays ten seconds for each case in steps of 0.1 s. An MREC load asked at 1 s is the probe: the
// moment it reaches MAX shows when the phase let it go.
TEST_F(BusinessBanner, ThePhaseOnASteppedClock) {
  // Times are seconds after the banner's Load, and -1 means that the event does not happen.
  struct Case {
    const char* name;
    const char* fastId;
    float timeout;
    double shownAt = -1;   // the ads module shows the banner
    double failedAt = -1;  // the fast banner fails; the ads module loads again half a second later
    double destroyedAt = -1;
    double mrecLoadsAt;  // the MREC load asked at 1 s runs; -1: not within 10 s
    std::size_t phaseEnds;
  };
  // A failure does not end the phase, and the retry does not restart its timer. With a failure at
  // 1.5 s and a new load at 2 s, the MREC still goes at 5 s, or at 3 s if the banner is shown
  // then. A show at 7 s, after the timeout, adds no second end.
  const std::vector<Case> cases = {
      {"a blank fast id: nothing held back", "  ", 5, -1, -1, -1, 1, 0},
      {"the timeout ends the phase", "b-fast", 5, -1, -1, -1, 5, 1},
      {"the fast banner shown first", "b-fast", 5, 2, -1, -1, 2, 1},
      {"the timeout first, then the show", "b-fast", 5, 7, -1, -1, 5, 1},
      {"a failed fast banner retried, then shown", "b-fast", 5, 3, 1.5, -1, 3, 1},
      {"a failed fast banner retried, then the timeout", "b-fast", 5, -1, 1.5, -1, 5, 1},
      {"no timeout: only a show ends it", "b-fast", 0, 8, -1, -1, 8, 1},
      {"no timeout and no show: held for good", "b-fast", -1, -1, -1, -1, -1, 0},
      {"destroyed during the phase", "b-fast", 5, -1, -1, 2, 2, 0},
      {"destroyed during a phase without timeout", "b-fast", 0, -1, -1, 2, 2, 0},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Units of their own per case.
    const std::string suffix = "-" + std::to_string(round++);
    Settings()._androidBannerAdUnitID = "b-default" + suffix;
    // The blank id gets no suffix, since "  -0" would no longer be blank.
    Settings().androidFastBannerAdUnitId = std::string(c.fastId) == "  " ? "  " : c.fastId + suffix;
    Settings().androidFastBannerTimeout = c.timeout;
    const std::string fastId = Settings().FastBannerId();
    // The MREC is shared by all cases; destroying it lets its next Load create it anew.
    Mrec().Destroy();
    const std::size_t endsBefore = Lines(kPhaseEnd);
    const std::size_t mrecsBefore = Count("CreateMRec(");
    const std::size_t blocksBefore = Lines("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking");
    {
      BusinessBannerAd banner;
      banner.Initialize();
      banner.Load();
      double mrecLoadedAt = -1;
      std::size_t showsAfterDestroy = 0, loadsAfterDestroy = 0;
      for (int step = 1; step <= 100; ++step) {
        // Computed from the step number, so rounding errors do not add up over the hundred steps.
        const double at = step / 10.0;
        Run(0.1);
        // The window is half a step each way, so a time meets one step: 1.5 matches step 15 but
        // not 14 or 16. Negative times match none.
        auto now = [at](double when) { return when >= 0 && at > when - 0.05 && at < when + 0.05; };
        if (now(1)) Mrec().Load();
        if (now(c.failedAt)) Raise(AdEvent::LoadFailed, fastId);
        // For cases without a failure this is -1 + 0.5 = -0.5, still negative and so still no
        // event.
        if (now(c.failedAt + 0.5)) banner.Load();
        if (now(c.shownAt)) banner.Show("Menu");
        if (now(c.destroyedAt)) {
          banner.Destroy();
          // Taken right after Destroy at 2 s. The steps up to 10 s then pass the 5 s timeout,
          // which must neither show nor load anything.
          showsAfterDestroy = Count("ShowBanner(");
          loadsAfterDestroy = Count("CreateBanner(");
        }
        // Keeps the first step at which a new MREC call is seen.
        if (mrecLoadedAt < 0 && Count("CreateMRec(") > mrecsBefore) mrecLoadedAt = at;
      }
      if (c.mrecLoadsAt < 0) {
        EXPECT_LT(mrecLoadedAt, 0);
      } else {
        // Raise runs a frame of its own, so after a raised failure real time is 0.1 s ahead of the
        // step's time: a timeout at 5 s is seen at 4.9. The tolerance covers that.
        EXPECT_NEAR(mrecLoadedAt, c.mrecLoadsAt, 0.15);
      }
      EXPECT_EQ(Lines(kPhaseEnd) - endsBefore, c.phaseEnds);
      // With a blank fast id no phase is entered, so there is no line to count. In the retry cases
      // Load is called twice and the line must still appear once.
      if (c.fastId[0] != ' ') {
        EXPECT_EQ(Lines("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking") - blocksBefore,
                  1u)
            << "the phase is entered once";
      }
      if (c.destroyedAt >= 0) {
        EXPECT_EQ(Count("ShowBanner("), showsAfterDestroy) << "nothing shows after Destroy";
        EXPECT_EQ(Count("CreateBanner("), loadsAfterDestroy) << "nothing loads after Destroy";
        EXPECT_TRUE(banner.Current().IsDestroyed());
        EXPECT_EQ(&banner.Current(), &UnitBannerAd::New(fastId)) << "no switch";
      }
      banner.Destroy();
    }
  }
}

// Ends the phase by a show or by the timeout and then counts the further shows in three places: at
// the phase's end, at the first unit's load and at the second unit's load.
TEST_F(BusinessBanner, AfterThePhaseWithOptimization) {
  struct Case {
    const char* name;
    bool fastShowing;   // the phase ends by the fast banner's show; else by the timeout
    bool fastLoaded;    // the fast banner had loaded by then
    bool autoShow;
    bool shownAtPhaseEnd;     // the banner over several units shows as the phase ends
    bool shownAtFirstLoaded;  // or at its first unit's load
  };
  const std::vector<Case> cases = {
      {"loaded and auto-show: shown at once", true, true, true, true, false},
      {"loaded, auto-show off, fast showing: at the first load", true, true, false, false, true},
      {"not loaded, auto-show: at the first load", false, false, true, false, true},
      {"not loaded, auto-show off, fast showing: at the first load", true, false, false, false, true},
      {"not loaded, auto-show off, fast hidden: waits for a show", false, false, false, false, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suffix = "-o" + std::to_string(round++);
    Settings()._androidBannerAdUnitID = "b-default" + suffix;
    Settings().androidFastBannerAdUnitId = "b-fast" + suffix;
    // This setting belongs to the ads module, not to the banner's config; it is changed for each
    // case and set back to true after the loop.
    Tolvane::Config()->AutoShowBannerAfterLoad = c.autoShow;
    BusinessBannerAd banner;
    banner.Initialize();
    banner.Load();
    if (c.fastLoaded) Raise(AdEvent::Loaded, "b-fast" + suffix);
    int shows = 0;
    engine::ScopedConnection watch = banner.Shown().Connect([&](std::shared_ptr<AdDTO>) { ++shows; });
    // A show ends the phase at once; otherwise 5.1 s of frames carry it past the 5 s timeout.
    if (c.fastShowing) {
      banner.Show("Menu");
    } else {
      Run(5.1);
    }
    // The cast gives both pointers the same base type, so the same object compares equal.
    ASSERT_EQ(&banner.Current(), static_cast<IAdPartialScreen*>(&banner.MultiBanner()));
    // Takes off the show the test itself asked for. In the first case Show counts 1 and the
    // phase's end adds 1, so 2 - 1 leaves 1.
    const int atEnd = shows - (c.fastShowing ? 1 : 0);
    EXPECT_EQ(atEnd, c.shownAtPhaseEnd ? 1 : 0);
    EXPECT_TRUE(Called("CreateBanner(\"b-default" + suffix + "\"")) << "every unit loads";
    Raise(AdEvent::Loaded, "b-default" + suffix, 0.002);
    // In the second case the count goes from 1 to 2 at this load: 2 - 0 - 1 = 1.
    const int atLoad = shows - atEnd - (c.fastShowing ? 1 : 0);
    EXPECT_EQ(atLoad, c.shownAtFirstLoaded ? 1 : 0);
    Raise(AdEvent::Loaded, "b-fast" + suffix, 0.003);
    EXPECT_EQ(shows - atEnd - atLoad - (c.fastShowing ? 1 : 0), 0) << "only the first load";
    banner.Destroy();
  }
  Tolvane::Config()->AutoShowBannerAfterLoad = true;
}

// The phase starts with optimization on and ends with it off. The default unit then loads in the
// background and takes over when its load arrives, not when the phase ends.
TEST_F(BusinessBanner, WithoutOptimizationTheDefaultReplacesTheFastBanner) {
  BusinessBannerAd banner;
  banner.Initialize();
  banner.Load();
  Raise(AdEvent::Loaded, "b-fast");
  Settings()._enableAndroidExtraBannerFeatures = false;  // a remote change during the phase
  std::vector<std::string> trace;
  std::vector<engine::ScopedConnection> watching;
  watching.push_back(banner.Shown().Connect([&](std::shared_ptr<AdDTO> record) { trace.push_back("Shown " + record->Id); }));
  watching.push_back(banner.Hidden().Connect([&] { trace.push_back("Hidden"); }));
  banner.Show("Menu");
  EXPECT_EQ(&banner.Current(), &UnitBannerAd::New("b-fast")) << "the fast banner stays current meanwhile";
  EXPECT_TRUE(Called("CreateBanner(\"b-default\""));
  // Marks where the calls of the switch begin, so the searches below cannot match earlier ones.
  const std::size_t calls = MaxSdkTesting::calls().size();
  Raise(AdEvent::Loaded, "b-default");
  EXPECT_EQ(&banner.Current(), &UnitBannerAd::New("b-default"));
  EXPECT_EQ(trace, (std::vector<std::string>{"Shown b-fast", "Shown b-default"}))
      << "the fast banner is hidden with its relays gone; the default shows";
  const std::vector<std::string> made = MaxSdkTesting::calls();
  EXPECT_NE(std::find(made.begin() + static_cast<std::ptrdiff_t>(calls), made.end(), "DestroyBanner(\"b-fast\")"),
            made.end());
  EXPECT_EQ(std::find(made.begin() + static_cast<std::ptrdiff_t>(calls), made.end(),
                      "SetBannerPlacement(\"b-default\", \"Menu\")"),
            made.end())
      << "shown without a tag";
  EXPECT_TRUE(UnitBannerAd::New("b-fast").IsDestroyed());
  banner.Destroy();
}

// Both ids trim to "b-same", so after the phase there is no other unit to switch to, and the unit
// already loading must be left alone.
TEST_F(BusinessBanner, EqualIdsWithoutOptimizationChangeNothing) {
  Settings()._androidBannerAdUnitID = "b-same";
  Settings().androidFastBannerAdUnitId = " b-same";
  BusinessBannerAd banner;
  banner.Initialize();
  banner.Load();
  Settings()._enableAndroidExtraBannerFeatures = false;
  banner.Show("Menu");
  EXPECT_EQ(Lines(kPhaseEnd), 1u);
  EXPECT_EQ(Count("CreateBanner("), 1u) << "no second load";
  EXPECT_EQ(&banner.Current(), &UnitBannerAd::New("b-same"));
  // The failure ends the unit's load, so the next Load reaches MAX and the count goes from 1 to 2.
  Raise(AdEvent::LoadFailed, "b-same");
  banner.Load();
  EXPECT_EQ(Count("CreateBanner("), 2u);
  EXPECT_EQ(Lines("[BANNERBUSINESS] Load request made! Current banner is fast banner, its phase is over"), 1u);
  EXPECT_EQ(Lines("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking"), 1u)
      << "after the phase a load goes to the fast unit without entering it again";
  banner.Destroy();
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
