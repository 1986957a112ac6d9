#pragma once
// TolvaneUtility: how the ads module reports to analytics. The ad-kind controllers hand it every
// paid impression, every loaded ad, every load or display failure and the actions Shown and
// Watched; it turns them into events for the Firebase analytics service and the Adjust attribution
// service, each fetched from the analytics hub (Ondrel::Service) at the moment of sending.
//
//   TolvaneUtility::ProcessAndSendRevenueData(ad, revenue, config->InterstitialEcpmEventThresholds,
//                                             config->InterstitialCumulativeRevenueEventThresholds,
//                                             config->CustomInterstitialRevenueEventsToFirebase);
//
// One paid impression (ProcessAndSendRevenueData) runs every step, in order, whatever an earlier
// one found:
//   1. the duplicate check: the same ad unit reporting the same format, network and revenue as its
//      previous impression sends "ad_revenue_duplicate" to Firebase (a throw in the check is an
//      Error line, and the report goes on);
//   2. the eCPM events: nothing when the eCPM in dollars reaches MaxEcpmThreshold (Warn); else the
//      thresholds from the highest down, each the eCPM reaches sent to Adjust and Firebase, all of
//      them with CumulativeEcpmEvents, else only the highest;
//   3. the revenue to Adjust (ad revenue) and 4. to Firebase ("ad_impression");
//   5. the running total in the module store grows by the revenue (before any event) and each
//      cumulative threshold (in cents) it crosses, old < threshold <= new, sends its events;
//   6. each custom revenue event of the kind to Firebase;
//   7. the impression-count event to Firebase and Adjust for each threshold equal to the stored
//      interstitial and rewarded impressions together (so it goes out again for every other
//      impression while that sum stays on a threshold).
// Each of the six Send... switches of the settings turns off one destination of one kind of event,
// with an Info line. Every amount is in dollars, currency "USD".
//
// A missing record (a banner shown before any load) sends nothing, with a Warn line; a destination
// service that is not registered is skipped with a Warn line, and the other steps still run.
// Debug lines are built only when the logger writes them. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/models/AdAction.h"
#include "sdk/ads/models/AdDTO.h"
#include "sdk/ads/models/AdErrorDTO.h"
#include "sdk/ads/models/AdRevenueDTO.h"

namespace QuillmoorGames::TolvaneModule {

class TolvaneUtility {
 public:
  using TimePoint = AdDTO::TimePoint;

  // One paid impression as the duplicate check keeps it: its records and when it was reported.
  struct RevenueDataContainer {
    RevenueDataContainer(std::shared_ptr<AdDTO> adDTO, std::shared_ptr<AdRevenueDTO> adRevenueDTO);

    // Both hold their records, and the ad unit, format, network (text for text) and revenue
    // (exactly) are the same.
    bool Equals(const RevenueDataContainer& newDataContainer) const;

    std::shared_ptr<AdDTO> _adDTO;
    std::shared_ptr<AdRevenueDTO> _adRevenueDTO;
    TimePoint TimeStamp;
  };

  static void ProcessAndSendRevenueData(const std::shared_ptr<AdDTO>& adDTO,
                                        const std::shared_ptr<AdRevenueDTO>& adRevenueDTO,
                                        const std::vector<int>& ecpmThresholds,
                                        const std::vector<int>& cumulativeRevenueThresholds,
                                        const std::vector<std::string>& customRevenueEvents);
  // Firebase: lower-case Format + "_loaded".
  static void SendAdData(const std::shared_ptr<AdDTO>& adDTO);
  // Firebase: "ad_error_data".
  static void SendAdErrorData(const std::shared_ptr<AdDTO>& adDTO, const std::shared_ptr<AdErrorDTO>& adErrorDTO);
  // Firebase: "ad_" + the lower-case action; Watched also carries "ad_display_duration".
  static void SendAdAction(AdAction adAction, const std::shared_ptr<AdDTO>& adDTO);
  // The eCPM event `eventName` to one destination when the eCPM in dollars reaches the threshold.
  static void CheckAndSendEcpmAdjustEvent(const AdRevenueDTO& adRevenueDTO, int ecpmEventThreshold,
                                          std::string_view eventName);
  static void CheckAndSendEcpmFirebaseEvent(const AdRevenueDTO& adRevenueDTO, int ecpmEventThreshold,
                                            std::string_view eventName);

  // The steps of ProcessAndSendRevenueData.
  static void ValidateRevenueData(const std::shared_ptr<AdDTO>& adDTO,
                                  const std::shared_ptr<AdRevenueDTO>& adRevenueDTO);
  static void ProcessAndSendEcpmEvents(const AdRevenueDTO& adRevenueDTO, const std::vector<int>& ecpmThresholds);
  static void SendRevenueDataToAdjust(const AdDTO& adDTO, const AdRevenueDTO& adRevenueDTO);
  static void SendRevenueDataToFirebase(const AdDTO& adDTO, const AdRevenueDTO& adRevenueDTO);
  static void ProcessAndSendCumulativeRevenueEvents(const AdRevenueDTO& adRevenueDTO,
                                                    const std::vector<int>& cumulativeRevenueThresholds);
  static void SendCustomRevenueDataToFirebase(const std::vector<std::string>& eventList, const AdDTO& adDTO,
                                              const AdRevenueDTO& adRevenueDTO);
  static void ProcessAndSendImpressionCountEvents();
  static void SendEcpmEventsToAdjust(const AdRevenueDTO& adRevenueDTO, std::string_view eventName);
  static void SendEcpmEventsToFirebase(const AdRevenueDTO& adRevenueDTO, std::string_view eventName);
  static void SendCumulativeRevenueEventsToFirebase(double cumulativeRevenueInDollars, std::string_view eventName);
  static void SendCumulativeRevenueEventsToAdjust(double cumulativeRevenueInDollars, std::string_view revenueEventName,
                                                  std::string_view revenueCountEventName);
};

}  // namespace QuillmoorGames::TolvaneModule
