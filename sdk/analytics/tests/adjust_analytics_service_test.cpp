#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/standins/adjust/Adjust.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/PushTokenSource.h"
#include "sdk/analytics/services/adjust/AdjustAnalyticsService.h"
#include "sdk/startup/bridges/tests/BridgeFixture.h"

namespace QuillmoorGames::OndrelModule::testing {
namespace {

using Bridges::testing::Debug;
using Bridges::testing::Line;
using Bridges::testing::LinesOf;
using Services::Adjust::AdjustAnalyticsService;
using Services::Adjust::IAttributionInfo;
using Services::Adjust::NullAttribution;
using Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::testing::Error;
using Toskel::testing::Warn;
using vendor::adjust::Adjust;

class AdjustService : public Bridges::testing::BridgeFixture {
 protected:
  // The content folder is set before Restart(), so the run under test begins with it.
  AdjustService() {
    content = std::string(SNIPER_SOURCE_DIR) + "/sdk/analytics/tests/data";
    Restart();
  }
  // Fetched anew on each call instead of being kept, because tests restart in the middle.
  static AdjustAnalyticsService& service() { return AdjustAnalyticsService::Instance(); }
  std::vector<Line> ServiceLines() const { return LinesOf(capture, "Ondrel-Adjust"); }

  // Consent gets its final state before the service starts, and Settle() then runs the work this
  // sets going. Script consents and SDK behaviour before calling this if the start should see
  // them.
  void Start() {
    FinishConsent();
    service().Initialize();
    Settle();
  }
  // The attribution the SDK answers with, or none (it never answers); "throw" makes it throw.
  void ScriptAttribution(const nlohmann::json& attribution, const char* result = "succeed") {
    // Besides "succeed" and "throw", a test passes "fail", which leaves the request without an
    // answer.
    vendor::WriteBehaviour(vendor::kAdjust, {{"attribution", attribution}, {"getAttribution", {{"result", result}}}});
  }
};

TEST_F(AdjustService, WithoutAnAppTokenItFailsAndItsSendsWait) {
  // The token is emptied before Start(), since the service checks its configuration while
  // starting.
  AdjustAnalyticsService::ServiceConfig()->androidAppToken = "";
  Start();
  EXPECT_EQ(service().State().Value(), InitializationResult::FailedToInitialize);
  EXPECT_EQ(service().FailureReason(), FailureReason::InvalidConfig);
  capture.Clear();
  service().SendCustom("level1_start", nullptr);
  // A failed start doesn't turn a send into an error: it is put off just like one made before the
  // start, and the SDK sees nothing.
  EXPECT_EQ(ServiceLines(), std::vector<Line>{Warn("SendCustom will be invoked after successful initialization")});
  EXPECT_TRUE(Adjust::trackedEvents().empty());
  EXPECT_FALSE(Adjust::startedConfig());
}

TEST_F(AdjustService, EventsGoOutUnderTheCatalogueAttributionTokenInTheOrderMade) {
  // The second value of the catalogue entry is the one Adjust gets, so "level12_complete" goes out
  // as "adj12c". "gacha-weapon" has no entry and goes out under its own name.
  Ondrel::Config()->events = {{"level12_complete", Models::AnalyticsEvent("fb", "adj12c", "")}};
  service().SendCustom("level12_complete", nullptr);
  const EventParameters parameters = {{"id", std::string("n1")}, {"count", std::int32_t{2}}};
  service().SendCustom("gacha-weapon", &parameters);
  service().SendECPMEvent("ecpmGreaterThan50", 0.5, "USD");
  // Four sends are made but three events are expected, because the empty name is refused with an
  // error.
  service().SendCustom("", nullptr);
  Start();

  const auto events = Adjust::trackedEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].EventToken, "adj12c");
  EXPECT_TRUE(events[0].CallbackParameters.empty());
  EXPECT_EQ(events[1].EventToken, "gacha-weapon");
  // Values arrive as text, the number 2 as "2", and "count" comes before "id" although the test
  // wrote them the other way round. The vector comparison makes that order part of the check.
  EXPECT_EQ(events[1].CallbackParameters,
            (std::vector<std::pair<std::string, std::string>>{{"count", "2"}, {"id", "n1"}}));
  EXPECT_EQ(events[2].EventToken, "ecpmGreaterThan50");
  EXPECT_EQ(events[2].Revenue, 0.5);
  const std::vector<Line> lines = ServiceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Error("eventName is invalid!")), lines.end());
}

TEST_F(AdjustService, AdRevenueNamesItsSourceFamilyOrIsRefused) {
  struct Case {
    double revenue;
    const char* sdkSource;
    std::optional<std::string> source;
    std::optional<std::string> error;
  };
  // Letter case and extra words don't matter: "AppLovin MAX" and "APPLOVIN" both give
  // "applovin_max_sdk". The revenue is checked before the source, so 0.0 with "unity" reports the
  // revenue although the source would be refused as well.
  const std::vector<Case> cases = {
      {0.02, "AppLovin MAX", "applovin_max_sdk", std::nullopt},
      {0.02, "APPLOVIN", "applovin_max_sdk", std::nullopt},
      {0.02, "Google AdMob", "admob_sdk", std::nullopt},
      {0.02, "admost", "admost_sdk", std::nullopt},
      {0.02, "ironSource", "ironsource_sdk", std::nullopt},
      {0.02, "unity", std::nullopt, "source is invalid!"},
      {0.0, "unity", std::nullopt, "Revenue value is invalid."},
      {-1.0, "AppLovin", std::nullopt, "Revenue value is invalid."},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdkSource);
    capture.Clear();
    // The SDK's record grows across the cases, as they share one start. The count taken here shows
    // whether this case added exactly one entry or none.
    const std::size_t before = Adjust::trackedAdRevenues().size();
    service().SendAdRevenue(c.revenue, "network", "unit", "placement", c.sdkSource, "USD");
    const auto revenues = Adjust::trackedAdRevenues();
    if (c.source) {
      ASSERT_EQ(revenues.size(), before + 1);
      EXPECT_EQ(revenues.back().Source, *c.source);
      EXPECT_EQ(revenues.back().Revenue, c.revenue);
    } else {
      EXPECT_EQ(revenues.size(), before);
      // at(0) throws when nothing was logged, so a silent refusal fails the test too.
      EXPECT_EQ(ServiceLines().at(0), Error(*c.error));
    }
  }
}

TEST_F(AdjustService, ConsentAnswersBecomeMeasurementDmaAndPartnerSharing) {
  struct Case {
    const char* name;
    std::map<std::string, bool> consents;
    std::optional<DataUsageConsent::Area> area;
    std::vector<bool> measurement;
    std::vector<std::pair<std::string, std::string>> dma;
    std::map<std::string, bool> partners;  // partner -> the value of all three settings
  };
  // An unanswered consent is left out and does not count as a refusal. The second case answers two
  // ids, and its partners hold snapchat alone, with no false entry for facebook; the first answers
  // none, and no measurement call is expected.
  const std::vector<Case> cases = {
      {"everything unknown: only the DMA record with its area", {}, DataUsageConsent::Area::Safe, {}, {{"eea", "0"}}, {}},
      {"in the EEA, measurement refused, one partner refused",
       {{"Jy6PlrM3", false}, {"QcD9GVNXZ", false}},
       DataUsageConsent::Area::EuropeEconomicArea,
       {false},
       {{"eea", "1"}},
       {{"snapchat", false}}},
      {"measurement and both partners consented",
       {{"Jy6PlrM3", true}, {"QcD9GVNXZ", true}, {"ocv9HNX_g", true}},
       DataUsageConsent::Area::Safe,
       {true},
       {{"eea", "0"}},
       {{"facebook", true}, {"snapchat", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart() comes first, so calls recorded for the previous case are gone, and the consents
    // are set before Start() reads them.
    Restart();
    consentService.consents = c.consents;
    consentService.area = c.area;
    Start();
    EXPECT_EQ(Adjust::measurementConsents(), c.measurement);
    const auto sharings = Adjust::thirdPartySharings();
    ASSERT_FALSE(sharings.empty());
    // The DMA record has to be the first sharing sent; the partner settings are read from index 1
    // on.
    EXPECT_EQ(sharings.front().GranularOptions.at("google_dma"), c.dma);
    std::map<std::string, bool> partners;
    for (std::size_t index = 1; index < sharings.size(); ++index) {
      for (const auto& [partner, settings] : sharings[index].PartnerSharingSettings) {
        ASSERT_EQ(settings.size(), 3u);
        // The second half of the pair is the setting's own value, so this line checks only the
        // name "install". The loop below compares the three values with each other.
        EXPECT_EQ(settings[0], std::make_pair(std::string("install"), settings[0].second));
        partners[partner] = settings[0].second;
        for (const auto& setting : settings) EXPECT_EQ(setting.second, settings[0].second);
      }
    }
    // Partners are gathered in a map, so the order in which they were sent is not checked.
    EXPECT_EQ(partners, c.partners);
  }
}

TEST_F(AdjustService, WhatTheSdkThrowsOnASendStopsAtTheService) {
  Start();
  // Scripted after Start(), so the start itself runs normally and only the sends meet the
  // exception.
  vendor::WriteBehaviour(vendor::kAdjust, {{"trackEvent", {{"result", "throw"}, {"message", "queue full"}}}});
  capture.Clear();
  EXPECT_NO_THROW(service().SendCustom("level1_start", nullptr));
  EXPECT_NO_THROW(service().SendInAppPurchaseRevenueEvent("iap_gold", "com.game.gold", "t-1", "p-1", 1.0, "USD"));
  // Each send logs an error with its own method name, which shows that both exceptions were caught
  // in the service.
  const std::vector<Line> lines = ServiceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), Error("SendCustom failed; the event is not sent")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), Error("SendInAppPurchaseRevenueEvent failed; the event is not sent")),
            lines.end());
}

TEST_F(AdjustService, PurchaseRevenueCarriesTheFactorWidenedFromItsFloat) {
  Start();
  service().SendInAppPurchaseRevenueEvent("iap_gold", 1.0, "USD");
  service().SendInAppPurchaseRevenueEvent("iap_gold", "com.game.gold", "t-1", "", 1.0, "USD");
  const auto events = Adjust::trackedEvents();
  ASSERT_EQ(events.size(), 2u);
  // The expected value is 1.0 times the float 0.85 widened to double. A factor held as a double
  // would give 0.85 and fail this exact comparison.
  EXPECT_EQ(events[0].Revenue, 0.8500000238418579);
  EXPECT_EQ(events[1].ProductId, "com.game.gold");
  EXPECT_EQ(events[1].TransactionId, "t-1");
  // An empty purchase token is passed on as it is and doesn't stop the event.
  EXPECT_EQ(events[1].PurchaseToken, "");
}

// The waiting callers are answered once the fetch ends, later ones at once, also after a change.
TEST_F(AdjustService, TheAttributionReachesEveryCallerWaitingOrLate) {
  ScriptAttribution({{"trackerName", "Organic"}, {"trackerToken", "abc123"}});
  std::vector<std::string> heard;
  // Asked before the start, so the callback has to be held until the fetch ends.
  service().GetAttributionWhenReady([&](const IAttributionInfo& info) { heard.push_back("early " + info.trackerName()); });
  std::string changed;
  service().SetAttributionChangeCallback([&](const IAttributionInfo& info) { changed = info.trackerName(); });
  Start();
  RunSeconds(0.3);
  EXPECT_EQ(heard, std::vector<std::string>{"early Organic"});

  vendor::adjust::AdjustAttribution campaign;
  campaign.trackerName = "Campaign";
  campaign.trackerToken = "xyz789";
  Adjust::ChangeAttribution(campaign);
  Settle();
  EXPECT_EQ(changed, "Campaign");
  // A changed attribution is also written to the stored preferences, not just handed to the change
  // callback.
  EXPECT_EQ(engine::StoredPreferences::Current().GetString(AdjustAnalyticsService::kTrackerNameKey), "Campaign");
  service().GetAttributionWhenReady([&](const IAttributionInfo& info) { heard.push_back("late " + info.trackerName()); });
  // No time passes after the late request, so its answer must come inside the call itself. It
  // still says "Organic", because the change doesn't replace what was fetched.
  EXPECT_EQ(heard, (std::vector<std::string>{"early Organic", "late Organic"})) << "the fetched record stays";
}

TEST_F(AdjustService, AFetchThatThrowsAnswersEveryWaitingCallerWithTheNullRecord) {
  ScriptAttribution(nullptr, "throw");
  std::vector<const IAttributionInfo*> heard;
  service().GetAttributionWhenReady([&](const IAttributionInfo& info) { heard.push_back(&info); });
  Start();
  RunSeconds(0.2);
  // Comparing addresses proves that callers get the one shared null record and not merely an empty
  // one.
  EXPECT_EQ(heard, std::vector<const IAttributionInfo*>{&NullAttribution::Instance()});
  service().GetAttributionWhenReady([&](const IAttributionInfo& info) { heard.push_back(&info); });
  EXPECT_EQ(heard.size(), 2u) << "answered at once afterwards";
  // This error is logged under "AdjustAnalyticsService", so ServiceLines(), which reads
  // "Ondrel-Adjust", would miss it.
  EXPECT_EQ(LinesOf(capture, "AdjustAnalyticsService").at(0),
            Error("Error while acquiring attribution info:\nAdjust.GetAttribution failed"));
}

TEST_F(AdjustService, ThePollForAnAttributionThatNeverComesStopsAtQuit) {
  ScriptAttribution(nullptr, "fail");
  int heard = 0;
  service().GetAttributionWhenReady([&](const IAttributionInfo&) { ++heard; });
  Start();
  // A direct request is made as well, because its task lets the test tell waiting from canceled,
  // which the callback can't.
  engine::Task<std::shared_ptr<const IAttributionInfo>> poll = service().GetAttribution();
  RunSeconds(1.0);
  EXPECT_FALSE(poll.isCompleted()) << "still polling";
  engine->Quit();
  // The poll needs a little time after Quit() to notice it. Cancelling ends the wait without
  // answering the callback, so heard stays 0.
  RunSeconds(0.3);
  EXPECT_TRUE(poll.isCanceled());
  EXPECT_EQ(heard, 0);
}

// A notification module's stand-in: knows its token when told to.
class ScriptedTokenSource : public IPushTokenSource {
 public:
  explicit ScriptedTokenSource(std::string token) : token_(std::move(token)) {}
  void WhenTokenKnown(std::function<void()> callback) override { waiting_.push_back(std::move(callback)); }
  const std::string& PushToken() const override { return token_; }
  void Know() {
    // The list is emptied before the callbacks run, so one that registers again is kept for the
    // next Know() and doesn't disturb this loop.
    for (auto& callback : std::exchange(waiting_, {})) callback();
  }

 private:
  std::string token_;
  std::vector<std::function<void()>> waiting_;
};

TEST_F(AdjustService, ThePushTokenGoesOutOnceItsSourceIsOfferedAndKnowsItWhicheverComesFirst) {
  for (const bool offeredBeforeTheStart : {true, false}) {
    SCOPED_TRACE(offeredBeforeTheStart ? "offered before the start" : "offered after the start");
    Restart();
    ScriptedTokenSource source("tok-123");
    if (offeredBeforeTheStart) PushTokenSource::Offer(source);
    Start();
    if (!offeredBeforeTheStart) PushTokenSource::Offer(source);
    // PushToken() would already return "tok-123" here, so this shows that the service waits for
    // the callback before sending it.
    EXPECT_FALSE(Adjust::pushToken());
    source.Know();
    EXPECT_EQ(Adjust::pushToken(), std::optional<std::string>("tok-123"));
  }

  Restart();
  ScriptedTokenSource empty("");
  PushTokenSource::Offer(empty);
  Start();
  empty.Know();
  // An empty token is not sent even when its source reports it as known.
  EXPECT_FALSE(Adjust::pushToken());
}

}  // namespace
}  // namespace QuillmoorGames::OndrelModule::testing
