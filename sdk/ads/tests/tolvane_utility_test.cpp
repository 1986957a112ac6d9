/*
 * Runs sample ad impressions through the revenue and event senders and compares, line by line,
 * what the registered services were asked to send. The Firebase and Adjust recorders write to one
 * journal, so a comparison covers the order across destinations as well as the text. Most tests go
 * through Report, which takes an impression through the eCPM, revenue, cumulative and custom
 * steps; others call a single sender. The running total, impression count and last impression
 * carry over between reports, so tests set or clear what they depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The test fixture first: sdk/core's test probes name the logging namespace from inside
// Toskel, where the date-time utility's Toskel::Utilities would hide it.
#include "sdk/privacy/tests/ShippedContentFixture.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/tests/RecordingAnalytics.h"
#include "sdk/ads/tests/SampleImpression.h"
#include "sdk/analytics/Ondrel.h"

namespace QuillmoorGames::TolvaneModule {
namespace {

using namespace Toskel::testing;
using OndrelModule::Ondrel;
using testing::RecordingAdjust;
using testing::RecordingFirebase;
using testing::SentJournal;

class RevenueReporting : public ShippedContentFixture {
 protected:
  RevenueReporting() { RegisterBoth(); }

  // The recorders write into the fixture's journal, so it has to be constructed first. It is,
  // because this is called from the constructor body, after the members are initialised.
  void RegisterBoth() {
    Ondrel::RegisterService(std::make_shared<RecordingFirebase>(sent));
    Ondrel::RegisterService(std::make_shared<RecordingAdjust>(sent));
  }

  static std::shared_ptr<AdDTO> Ad(std::string unit = "inter-unit") { return testing::SampleImpression(std::move(unit)); }
  static std::shared_ptr<AdRevenueDTO> Revenue(double dollars) {
    auto revenue = std::make_shared<AdRevenueDTO>();
    revenue->SetRevenue(dollars);
    return revenue;
  }
  // One paid impression with the given lists.
  void Report(double dollars, const std::vector<int>& ecpm, const std::vector<int>& cumulative,
              const std::vector<std::string>& custom = {}, std::shared_ptr<AdDTO> ad = Ad()) {
    // The default ad is built anew for each call that omits it, as is the revenue record. Two
    // equal reports share no objects, so duplicates have to be found by value.
    TolvaneUtility::ProcessAndSendRevenueData(ad, Revenue(dollars), ecpm, cumulative, custom);
  }
  // Matches the text anywhere in a line, so leaving out the destination collects Firebase and
  // Adjust sends together, as with adimpsx. A short number also matches longer ones: GreaterThan50
  // would pick up GreaterThan500.
  std::vector<std::string> SentNamed(std::string_view prefix) const {
    std::vector<std::string> named;
    for (const std::string& line : sent) {
      if (line.find(prefix) != std::string::npos) named.push_back(line);
    }
    return named;
  }
  std::vector<Line> Lines() const { return LinesOf(capture, "Tolvane"); }
  std::vector<Line> WarnLines() const {
    std::vector<Line> warnings = Lines();
    std::erase_if(warnings, [](const Line& line) { return line.type != engine::LogType::Warning; });
    return warnings;
  }
  std::size_t WarningCount() const { return capture.Count(engine::LogType::Warning); }

  // The module's live config, not a copy, so a write here takes effect at the next send. It is
  // bound once, at construction.
  TolvaneConfig& config = *Tolvane::Config();
  SentJournal sent;
};

// 0.012 dollars is an eCPM of 12 dollars, which reaches 5 and 10 but not 20; with cumulative
// events off, only the highest reached, 10, is sent. The total goes from 0.49 to 0.502 dollars and
// its thresholds are in cents, so it passes 50 but not 100. The cumulative events carry the new
// total, not the impression's revenue.
TEST_F(RevenueReporting, TheWorkedExample) {
  config.CumulativeEcpmEvents = false;
  Tolvane::SetCumulativeRevenue(0.49);
  Report(0.012, {5, 20, 10}, {50, 100});
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "adjust ecpm ecpmGreaterThan10 0.012 USD",
                      "firebase ecpmGreaterThan10 {currency=USD, ecpm=1200, ecpm_cumulative=0.012, value=0.012}",
                      "adjust revenue 0.012 NetworkA inter-unit VictoryScreenIntersShow MAX USD",
                      "firebase ad_impression 0.012 NetworkA inter-unit INTER MAX USD {ad_creative_id=creative-7, "
                      "ad_network_placement=placement-3, ad_tag=VictoryScreenIntersShow}",
                      "firebase cumulativeRevenueGreaterThan50 {currency=USD, value=0.502}",
                      "adjust ecpm cumulativeRevenueGreaterThan50 0.502 USD",
                      "adjust cumulativeRevenueCountGreaterThan50",
                  }));
  EXPECT_DOUBLE_EQ(Tolvane::CumulativeRevenue(), 0.502);
  EXPECT_EQ(WarningCount(), 0u) << "every event is in the shipped catalogue";
}

// Calls the eCPM step alone, so no impression or running-total event is mixed in. Reaching a
// threshold exactly counts: 0.01 gives 10 dollars, which sends 10 and, with cumulative events on,
// then the lower 5, although the list has 5 first. An eCPM equal to the maximum is already too
// high, so nothing is sent.
TEST_F(RevenueReporting, EcpmThresholds) {
  struct Case {
    const char* name;
    double revenue;  // eCPM in dollars = revenue x 1000
    std::vector<int> thresholds;
    bool cumulative;
    int max;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"equal to a threshold, cumulative on", 0.01, {5, 20, 10}, true, 2500,
       {"ecpmGreaterThan10", "ecpmGreaterThan5"}},
      {"equal to a threshold, cumulative off", 0.01, {5, 20, 10}, false, 2500, {"ecpmGreaterThan10"}},
      {"below every threshold", 0.001, {5, 20, 10}, true, 2500, {}},
      {"at the maximum", 0.01, {5, 20, 10}, true, 10, {}},
      {"above the maximum", 3.0, {100, 500, 1000}, true, 2500, {}},
      {"an empty list", 0.01, {}, true, 2500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    capture.Clear();
    config.CumulativeEcpmEvents = c.cumulative;
    config.MaxEcpmThreshold = c.max;
    TolvaneUtility::ProcessAndSendEcpmEvents(*Revenue(c.revenue), c.thresholds);
    std::vector<std::string> firebase;
    // The name starts after the nine characters of "firebase " and runs to the next space, so the
    // parameters are cut off and just the name is compared.
    for (const std::string& line : SentNamed("firebase ecpm")) firebase.push_back(line.substr(9, line.find(' ', 9) - 9));
    EXPECT_EQ(firebase, c.sent);
    EXPECT_EQ(SentNamed("adjust ecpm").size(), c.sent.size());
    const bool tooHigh = c.revenue * 1000 >= c.max;
    EXPECT_EQ(WarningCount(), tooHigh ? 1u : 0u);
    if (tooHigh) {
      EXPECT_EQ(Lines().back(), Warn(Utilities::Format(
                                    "ecpmInDollar ({0}) is higher than maxEcpmThreshold ({1}). Not sending this event.",
                                    c.revenue * 1000, c.max)));
    }
  }
}

// A threshold is sent when the total was below it before the impression and is at or above it
// afterwards. From zero, 2.5 dollars is 250 cents, so 50, 100 and 200 go out together, each with
// the same final total, and the unreached 300 at the head of the list does not stop them.
TEST_F(RevenueReporting, TheRunningTotalSendsEachThresholdItCrossesOnce) {
  // Several in one impression, in list order.
  Report(2.5, {}, {300, 50, 100, 200, 500});
  EXPECT_EQ(SentNamed("firebase cumulative"),
            (std::vector<std::string>{"firebase cumulativeRevenueGreaterThan50 {currency=USD, value=2.5}",
                                      "firebase cumulativeRevenueGreaterThan100 {currency=USD, value=2.5}",
                                      "firebase cumulativeRevenueGreaterThan200 {currency=USD, value=2.5}"}));
  EXPECT_EQ(SentNamed("adjust cumulativeRevenueCount").size(), 3u);

  // Landing exactly on one sends it; the next impression does not send it again.
  sent.clear();
  Tolvane::SetCumulativeRevenue(0.49);
  Report(0.01, {}, {50, 100});
  EXPECT_EQ(SentNamed("GreaterThan50"), (std::vector<std::string>{
                                            "firebase cumulativeRevenueGreaterThan50 {currency=USD, value=0.5}",
                                            "adjust ecpm cumulativeRevenueGreaterThan50 0.5 USD",
                                            "adjust cumulativeRevenueCountGreaterThan50"}));
  // The total now goes from 0.50 to 0.51: 50 was reached before this impression and 100 is still
  // ahead.
  sent.clear();
  Report(0.01, {}, {50, 100});
  EXPECT_TRUE(SentNamed("cumulative").empty());

  // An empty list still adds to the stored total.
  Report(0.25, {}, {});
  EXPECT_DOUBLE_EQ(Tolvane::CumulativeRevenue(), 0.76);
}

// A report is compared with the one just before it, so a run of three equal impressions gives two
// duplicate events. These come on top of the normal ad_impression event, which a repeat still
// sends.
TEST_F(RevenueReporting, TheSameUnitFormatNetworkAndRevenueInARowIsADuplicate) {
  Report(0.002, {}, {});
  Report(0.002, {}, {});
  EXPECT_EQ(SentNamed("ad_revenue_duplicate"),
            (std::vector<std::string>{"firebase ad_revenue_duplicate {ad_format=INTER, ad_platform=MAX, "
                                      "ad_source=NetworkA, ad_tag=VictoryScreenIntersShow, ad_timestamp=0, "
                                      "ad_unit_name=inter-unit, currency=USD, value=0.002}"}));
  EXPECT_EQ(SentNamed("ad_impression").size(), 2u) << "both are reported in full";

  Advance(1.5);
  Report(0.002, {}, {});
  EXPECT_EQ(SentNamed("ad_revenue_duplicate").size(), 2u) << "three in a row send two";
  EXPECT_NE(SentNamed("ad_revenue_duplicate").back().find("ad_timestamp=1.5"), std::string::npos);

  Report(0.003, {}, {});
  auto otherNetwork = Ad();
  otherNetwork->Source = "NetworkB";
  Report(0.003, {}, {}, {}, otherNetwork);
  Report(0.003, {}, {}, {}, Ad("another-unit"));
  EXPECT_EQ(SentNamed("ad_revenue_duplicate").size(), 2u) << "a changed revenue, network or unit is no duplicate";
}

// Takes a full run as the baseline, then turns off one switch at a time and expects the baseline,
// in the same order, without that switch's lines. A skipped send must not hold back the steps
// after it.
TEST_F(RevenueReporting, EachSwitchOffSkipsOnlyItsDestination) {
  struct Case {
    bool TolvaneConfig::*field;
    const char* info;
    // Line prefixes separated by a bar, as the cumulative switch for Adjust drops two kinds of
    // line. The doubled ecpm in the first row is needed because the cumulative lines start with
    // "adjust ecpm" too.
    const char* skipped;  // the sends that go missing
  };
  const std::vector<Case> cases = {
      {&TolvaneConfig::SendEcpmEventsToAdjust, "Sending ECPM events to Adjust is disabled.", "adjust ecpm ecpm"},
      {&TolvaneConfig::SendEcpmEventsToFirebase, "Sending ECPM events to Firebase is disabled.", "firebase ecpm"},
      {&TolvaneConfig::SendAdRevenueEventsToAdjust, "Sending ad revenue events to Adjust is disabled.",
       "adjust revenue"},
      {&TolvaneConfig::SendAdRevenueEventsToFirebase, "Sending ad revenue events to Firebase is disabled.",
       "firebase ad_impression"},
      {&TolvaneConfig::SendCumulativeRevenueEventsToAdjust, "Sending Cumulative Revenue Events to Adjust is disabled.",
       "adjust ecpm cumulative|adjust cumulative"},
      {&TolvaneConfig::SendCumulativeRevenueEventsToFirebase,
       "Sending Cumulative Revenue Events to Firebase is disabled.", "firebase cumulative"},
  };
  auto reportOnce = [&] {
    sent.clear();
    capture.Clear();
    // Without this the total would stay past 50 cents after the first run, and the cumulative
    // events would be missing from the later ones.
    Tolvane::SetCumulativeRevenue(0);
    Report(0.6, {100}, {50}, {"ad_revenue_total"});
    // The same impression again each time: leave its duplicate event out.
    std::erase_if(sent, [](const std::string& line) { return line.starts_with("firebase ad_revenue_duplicate"); });
  };
  reportOnce();
  const SentJournal everything = sent;
  // Two eCPM lines, two revenue, three cumulative and the custom ad_revenue_total. No switch in
  // the table covers the custom event, so it stays in each expected list.
  ASSERT_EQ(everything.size(), 8u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    config.*c.field = false;
    reportOnce();
    config.*c.field = true;
    SentJournal expected;
    for (const std::string& line : everything) {
      bool skipped = false;
      for (std::string_view rest = c.skipped; !rest.empty();) {
        const std::string_view prefix = rest.substr(0, rest.find('|'));
        skipped = skipped || line.starts_with(prefix);
        rest = prefix.size() < rest.size() ? rest.substr(prefix.size() + 1) : std::string_view();
      }
      if (!skipped) expected.push_back(line);
    }
    EXPECT_LT(expected.size(), everything.size());
    EXPECT_EQ(sent, expected);
    EXPECT_NE(std::find(Lines().begin(), Lines().end(), Info(c.info)), Lines().end());
  }
}

// What counts is that the stored sum is on a threshold when an impression is reported, not that it
// has just changed. A second report at 30 therefore sends both lines again, taking the count from
// 2 to 4, and with no thresholds configured the same sum sends nothing.
TEST_F(RevenueReporting, TheImpressionCountEventGoesOutWhileTheFullscreenSumIsOnAThreshold) {
  Tolvane::SetInterstitialImpressionCount(29);
  Report(0.001, {}, {});
  EXPECT_TRUE(SentNamed("adimpsx").empty());
  Tolvane::SetInterstitialImpressionCount(30);  // the controller counts before it reports
  Report(0.001, {}, {});
  EXPECT_EQ(SentNamed("adimpsx"), (std::vector<std::string>{"firebase adimpsx30", "adjust adimpsx30"}));
  Report(0.001, {}, {});  // a banner impression, say: the sum is still 30
  EXPECT_EQ(SentNamed("adimpsx").size(), 4u);
  config.AdImpressionCountEventThresholds.clear();
  Report(0.001, {}, {});
  EXPECT_EQ(SentNamed("adimpsx").size(), 4u);
}

// The 1500 ms of loading and 30 s of display come out as 1.5 and 30, in seconds. One record serves
// all the events, which shows what each picks from it: the waterfall latency goes with the loaded
// event, and the display duration with watched but not with shown.
TEST_F(RevenueReporting, TheAdEventsCarryTheirParameters) {
  std::shared_ptr<AdDTO> ad = Ad();
  ad->Format = "Rewarded";
  ad->WaterfallLatency = 340;
  ad->EndLoadingTime = ad->StartLoadingTime + std::chrono::milliseconds(1500);
  ad->EndDisplayingTime = ad->StartDisplayingTime + std::chrono::seconds(30);
  auto error = std::make_shared<AdErrorDTO>();
  error->Reason = "204";
  error->OpType = AdOpError::Load;

  TolvaneUtility::SendAdData(ad);
  TolvaneUtility::SendAdErrorData(ad, error);
  TolvaneUtility::SendAdAction(AdAction::Shown, ad);
  TolvaneUtility::SendAdAction(AdAction::Watched, ad);
  // The list is sent as given, without removing repeats, so the same name twice makes two equal
  // events.
  TolvaneUtility::SendCustomRevenueDataToFirebase({"ad_revenue_total", "ad_revenue_total"}, *ad, *Revenue(0.004));
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "firebase rewarded_loaded {ad_creative_id=creative-7, ad_format=Rewarded, "
                      "ad_loading_duration=1.5, ad_platform=MAX, ad_source=NetworkA, ad_tag=VictoryScreenIntersShow, "
                      "ad_unit_name=inter-unit, ad_waterfall_latency=340}",
                      "firebase ad_error_data {ad_creative_id=creative-7, ad_error_reason=204, ad_error_type=Load, "
                      "ad_format=Rewarded, ad_platform=MAX, ad_source=NetworkA, ad_tag=VictoryScreenIntersShow, "
                      "ad_unit_name=inter-unit}",
                      "firebase ad_shown {ad_creative_id=creative-7, ad_format=Rewarded, ad_loading_duration=1.5, "
                      "ad_platform=MAX, ad_source=NetworkA, ad_tag=VictoryScreenIntersShow, ad_unit_name=inter-unit}",
                      "firebase ad_watched {ad_creative_id=creative-7, ad_display_duration=30, ad_format=Rewarded, "
                      "ad_loading_duration=1.5, ad_platform=MAX, ad_source=NetworkA, ad_tag=VictoryScreenIntersShow, "
                      "ad_unit_name=inter-unit}",
                      "firebase ad_revenue_total {ad_creative_id=creative-7, ad_format=Rewarded, "
                      "ad_network_placement=placement-3, ad_platform=MAX, ad_source=NetworkA, "
                      "ad_tag=VictoryScreenIntersShow, ad_unit_name=inter-unit, currency=USD, value=0.004}",
                      "firebase ad_revenue_total {ad_creative_id=creative-7, ad_format=Rewarded, "
                      "ad_network_placement=placement-3, ad_platform=MAX, ad_source=NetworkA, "
                      "ad_tag=VictoryScreenIntersShow, ad_unit_name=inter-unit, currency=USD, value=0.004}",
                  }));
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Sending ad data events to Firebase...")}));
  EXPECT_EQ(WarningCount(), 0u);
}

// With a null record a sender has to stop before it sends or changes anything, which is why the
// total is still 0 after the first half. In the second half a missing service must cost just its
// own destination, and the total grows all the same.
TEST_F(RevenueReporting, AMissingRecordSendsNothingAndAMissingServiceSkipsOnlyItsDestination) {
  TolvaneUtility::SendAdAction(AdAction::Shown, nullptr);
  TolvaneUtility::SendAdData(nullptr);
  TolvaneUtility::SendAdErrorData(Ad(), nullptr);
  TolvaneUtility::ProcessAndSendRevenueData(nullptr, Revenue(0.01), {10}, {50}, {});
  TolvaneUtility::ProcessAndSendRevenueData(Ad(), nullptr, {10}, {50}, {});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(WarnLines(), (std::vector<Line>{
                         Warn("SendAdAction was given no ad record; nothing is sent."),
                         Warn("SendAdData was given no ad record; nothing is sent."),
                         Warn("SendAdErrorData was given no error record; nothing is sent."),
                         Warn("ProcessAndSendRevenueData was given no ad record; nothing is sent."),
                         Warn("ProcessAndSendRevenueData was given no revenue record; nothing is sent."),
                     }));
  EXPECT_DOUBLE_EQ(Tolvane::CumulativeRevenue(), 0.0);

  // Only Adjust registered: the Firebase sends are skipped with a Warn each, the rest go out.
  FreshState::Reset();
  Ondrel::RegisterService(std::make_shared<RecordingAdjust>(sent));
  capture.Clear();
  // Asks for the config again, because the fixture's reference was bound before the reset.
  Tolvane::Config()->CumulativeEcpmEvents = false;
  // 0.012 dollars is 1.2 cents, so a total that starts from 0 crosses the threshold of 1.
  Report(0.012, {10}, {1});
  EXPECT_EQ(sent, (std::vector<std::string>{"adjust ecpm ecpmGreaterThan10 0.012 USD",
                                            "adjust revenue 0.012 NetworkA inter-unit VictoryScreenIntersShow MAX USD",
                                            "adjust ecpm cumulativeRevenueGreaterThan1 0.012 USD",
                                            "adjust cumulativeRevenueCountGreaterThan1"}));
  EXPECT_EQ(WarnLines(), (std::vector<Line>{
                         Warn("IFirebaseAnalyticsService is not registered; ecpmGreaterThan10 is not sent"),
                         Warn("IFirebaseAnalyticsService is not registered; ad_impression is not sent"),
                         Warn("IFirebaseAnalyticsService is not registered; cumulativeRevenueGreaterThan1 is not sent"),
                     }));
  EXPECT_DOUBLE_EQ(Tolvane::CumulativeRevenue(), 0.012);
}

}  // namespace
}  // namespace QuillmoorGames::TolvaneModule
