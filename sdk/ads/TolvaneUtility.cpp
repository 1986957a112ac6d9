/*
 * Turns ad records into analytics events for Adjust and Firebase. A paid impression goes through
 * ProcessAndSendRevenueData, which checks for a repeat and then reports eCPM thresholds, the
 * revenue itself, running-total thresholds, custom events and impression counts. Separate entry
 * points report loads, errors and ad actions. Destinations are looked up at the moment of sending,
 * so an unregistered service loses its own events and leaves the other's alone; several senders
 * also obey a settings switch. The last impression per ad unit and the running revenue total carry
 * over from one call to the next.
 */
#include "sdk/ads/TolvaneUtility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

using OndrelModule::EventParameters;
using OndrelModule::Ondrel;
using OndrelModule::OndrelUtility;
using OndrelModule::Services::Adjust::IAdjustAnalyticsService;
using OndrelModule::Services::Firebase::IFirebaseAnalyticsService;
using Toskel::Utilities::DateTimeUtility;

namespace {

constexpr std::string_view kCurrency = "USD";

struct ReportingState {
  // The latest paid impression of each ad unit, by ad unit id, for the duplicate check.
  std::unordered_map<std::string, TolvaneUtility::RevenueDataContainer> lastRevenueDatas;
};

ReportingState& Shared() { return Toskel::ClassState<ReportingState>::Get(); }

Utilities::ILog& Log() { return Tolvane::Instance().Logger(); }

// The settings as read now; a settings object's defaults when the asset is missing.
const TolvaneConfig& Settings() {
  static const TolvaneConfig defaults;
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  return config ? *config : defaults;
}

// The registered service of the destination T, or none after a Warn line: that destination of
// `what` is skipped, and the report goes on.
template <class T>
T* Destination(std::string_view what) {
  T* service = Ondrel::Service<T>();
  if (!service) {
    Log().Warn(SimpleTypeName(typeid(T)) + " is not registered; " + std::string(what) + " is not sent");
  }
  return service;
}

// Works on ASCII letters alone and ignores the locale, so an event name comes out the same on
// every device: "MREC" gives "mrec", and other bytes pass through unchanged. The unsigned char
// parameter keeps bytes above 127 from turning negative.
std::string LowerInvariant(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return lower;
}

// The six parameters every per-ad event opens with, less the revenue ones.
EventParameters AdParameters(const AdDTO& ad) {
  return {{"ad_platform", ad.MediationSource}, {"ad_source", ad.Source}, {"ad_unit_name", ad.Id},
          {"ad_format", ad.Format},            {"ad_tag", ad.Tag},       {"ad_creative_id", ad.CreativeId}};
}

// The parameters of a paid impression's custom revenue events.
EventParameters RevenueParameters(const AdDTO& ad, const AdRevenueDTO& revenue) {
  EventParameters parameters = AdParameters(ad);
  parameters.emplace("value", revenue.Revenue());
  parameters.emplace("currency", std::string(kCurrency));
  parameters.emplace("ad_network_placement", ad.NetworkPlacement);
  return parameters;
}

// The eCPM in cents, truncated toward zero into 32 bits (held at the ends of the range).
std::int32_t TruncatedEcpm(double ecpm) {
  if (std::isnan(ecpm)) return 0;
  const double truncated = std::trunc(ecpm);
  if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(truncated);
}

// Returns true when the record is absent, so callers can use it as a guard. Their || stops at the
// first missing record, so one Warn line is written even if both are null. The void pointer lets
// it test ad, revenue and error records alike.
bool MissingRecord(const void* record, std::string_view operation, std::string_view recordName) {
  if (record) return false;
  Log().Warn(std::string(operation) + " was given no " + std::string(recordName) + "; nothing is sent.");
  return true;
}

}  // namespace

// Shares ownership of both records instead of copying them, and stamps the time of construction,
// which serves as the arrival time of the impression in the duplicate report.
TolvaneUtility::RevenueDataContainer::RevenueDataContainer(std::shared_ptr<AdDTO> adDTO,
                                                           std::shared_ptr<AdRevenueDTO> adRevenueDTO)
    : _adDTO(std::move(adDTO)), _adRevenueDTO(std::move(adRevenueDTO)), TimeStamp(DateTimeUtility::UtcNow()) {}

// Two impressions match on unit, format, source and exactly equal revenue; tag, creative and time
// are ignored. A container missing either record equals nothing, not even itself.
bool TolvaneUtility::RevenueDataContainer::Equals(const RevenueDataContainer& newDataContainer) const {
  if (!_adDTO || !_adRevenueDTO || !newDataContainer._adDTO || !newDataContainer._adRevenueDTO) return false;
  const AdDTO& other = *newDataContainer._adDTO;
  return other.Id == _adDTO->Id && other.Format == _adDTO->Format && other.Source == _adDTO->Source &&
         newDataContainer._adRevenueDTO->Revenue() == _adRevenueDTO->Revenue();
}

void TolvaneUtility::ProcessAndSendRevenueData(const std::shared_ptr<AdDTO>& adDTO,
                                               const std::shared_ptr<AdRevenueDTO>& adRevenueDTO,
                                               const std::vector<int>& ecpmThresholds,
                                               const std::vector<int>& cumulativeRevenueThresholds,
                                               const std::vector<std::string>& customRevenueEvents) {
  if (MissingRecord(adDTO.get(), "ProcessAndSendRevenueData", "ad record") ||
      MissingRecord(adRevenueDTO.get(), "ProcessAndSendRevenueData", "revenue record")) {
    return;
  }
  // Runs before the reports, but has no say in them: a repeat gets its own event, and its revenue
  // is still sent and added to the running total by the steps below.
  ValidateRevenueData(adDTO, adRevenueDTO);
  ProcessAndSendEcpmEvents(*adRevenueDTO, ecpmThresholds);
  SendRevenueDataToAdjust(*adDTO, *adRevenueDTO);
  SendRevenueDataToFirebase(*adDTO, *adRevenueDTO);
  ProcessAndSendCumulativeRevenueEvents(*adRevenueDTO, cumulativeRevenueThresholds);
  SendCustomRevenueDataToFirebase(customRevenueEvents, *adDTO, *adRevenueDTO);
  ProcessAndSendImpressionCountEvents();
}

void TolvaneUtility::ValidateRevenueData(const std::shared_ptr<AdDTO>& adDTO,
                                         const std::shared_ptr<AdRevenueDTO>& adRevenueDTO) {
  // The duplicate check is a side report. A standard exception thrown in it is logged and goes no
  // further, so the revenue steps that follow still run.
  try {
    RevenueDataContainer container(adDTO, adRevenueDTO);
    auto& lastRevenueDatas = Shared().lastRevenueDatas;
    const std::string& unit = adDTO->Id;
    if (auto previous = lastRevenueDatas.find(unit); previous != lastRevenueDatas.end()) {
      // Just the latest impression of the unit is compared: revenues of 0.02 and 0.02 in a row
      // raise a duplicate, while 0.02, 0.03, 0.02 do not.
      if (previous->second.Equals(container)) {
        if (auto* firebase = Destination<IFirebaseAnalyticsService>("ad_revenue_duplicate")) {
          const double seconds = std::chrono::duration<double>(container.TimeStamp - previous->second.TimeStamp).count();
          EventParameters parameters = AdParameters(*adDTO);
          parameters.erase("ad_creative_id");
          parameters.emplace("value", adRevenueDTO->Revenue());
          parameters.emplace("currency", std::string(kCurrency));
          // Carries the gap between the two impressions in seconds, as text, not a point in time:
          // arrivals 1.5 seconds apart give "1.5".
          parameters.emplace("ad_timestamp", Utilities::Format("{0}", seconds));
          firebase->SendCustom("ad_revenue_duplicate", &parameters);
        }
      }
      // Needed because emplace leaves an existing key untouched: without the erase, the map would
      // keep the unit's first impression and compare all later ones with it.
      lastRevenueDatas.erase(previous);
    }
    lastRevenueDatas.emplace(unit, std::move(container));
  } catch (const std::exception& error) {
    Log().Error("Error occured while validating revenue data. ", error);
  }
}

void TolvaneUtility::ProcessAndSendEcpmEvents(const AdRevenueDTO& adRevenueDTO, const std::vector<int>& ecpmThresholds) {
  Utilities::ILog& log = Log();
  const TolvaneConfig& settings = Settings();
  const double ecpmInDollar = adRevenueDTO.EcpmInDollar();
  log.DebugFormat("Revenue in dollars: {0}", adRevenueDTO.Revenue());
  // The maximum is exclusive and comes first: an eCPM equal to it already sends nothing, whatever
  // the thresholds are.
  if (ecpmInDollar >= static_cast<double>(settings.MaxEcpmThreshold)) {
    log.WarnFormat("ecpmInDollar ({0}) is higher than maxEcpmThreshold ({1}). Not sending this event.", ecpmInDollar,
                   settings.MaxEcpmThreshold);
    return;
  }
  if (ecpmThresholds.empty()) return;
  // Sorts a copy, since the caller's list is const and may come in any order. Going from the top
  // makes the first threshold reached the highest one. With {10, 50, 20} and an eCPM of 30
  // dollars, 50 is skipped and 20 is sent; 10 follows only when CumulativeEcpmEvents is on. An
  // eCPM equal to a threshold reaches it.
  std::vector<int> highestFirst = ecpmThresholds;
  std::sort(highestFirst.begin(), highestFirst.end(), std::greater<>());
  for (const int threshold : highestFirst) {
    log.DebugFormat("ecpmInDollar: {0} < ecpmEventThreshold: {1} = {2}", ecpmInDollar, threshold,
                    ecpmInDollar < threshold);
    if (threshold > ecpmInDollar) {
      log.Debug("skipping this threshold...");
      continue;
    }
    const std::string eventName = OndrelUtility::GetECPMEventName(threshold);
    SendEcpmEventsToAdjust(adRevenueDTO, eventName);
    SendEcpmEventsToFirebase(adRevenueDTO, eventName);
    if (!settings.CumulativeEcpmEvents) return;
  }
}

// Tests a single threshold for a caller that supplies the event name. MaxEcpmThreshold is not
// consulted on this path, but the settings switch inside the sender still applies.
void TolvaneUtility::CheckAndSendEcpmAdjustEvent(const AdRevenueDTO& adRevenueDTO, int ecpmEventThreshold,
                                                 std::string_view eventName) {
  if (adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold) SendEcpmEventsToAdjust(adRevenueDTO, eventName);
}

// The same test for Firebase, kept apart so that a caller can give each destination its own
// threshold and name.
void TolvaneUtility::CheckAndSendEcpmFirebaseEvent(const AdRevenueDTO& adRevenueDTO, int ecpmEventThreshold,
                                                   std::string_view eventName) {
  if (adRevenueDTO.EcpmInDollar() >= ecpmEventThreshold) SendEcpmEventsToFirebase(adRevenueDTO, eventName);
}

void TolvaneUtility::SendEcpmEventsToAdjust(const AdRevenueDTO& adRevenueDTO, std::string_view eventName) {
  if (!Settings().SendEcpmEventsToAdjust) {
    Log().Info("Sending ECPM events to Adjust is disabled.");
    return;
  }
  auto* adjust = Destination<IAdjustAnalyticsService>(eventName);
  if (!adjust) return;
  // The amount sent is the revenue of the impression; the eCPM has merely decided which event name
  // is used.
  adjust->SendECPMEvent(eventName, adRevenueDTO.Revenue(), kCurrency);
  Log().DebugFormat("Sent ECPM Event to Adjust: {0}; {1}", eventName, adRevenueDTO.Revenue());
}

void TolvaneUtility::SendEcpmEventsToFirebase(const AdRevenueDTO& adRevenueDTO, std::string_view eventName) {
  if (!Settings().SendEcpmEventsToFirebase) {
    Log().Info("Sending ECPM events to Firebase is disabled.");
    return;
  }
  auto* firebase = Destination<IFirebaseAnalyticsService>(eventName);
  if (!firebase) return;
  // The eCPM goes out as the text of a whole number and comes from Ecpm(), not from the dollar
  // figure that the threshold test uses.
  const EventParameters parameters{{"currency", std::string(kCurrency)},
                                   {"value", adRevenueDTO.Revenue()},
                                   {"ecpm", std::to_string(TruncatedEcpm(adRevenueDTO.Ecpm()))},
                                   {"ecpm_cumulative", adRevenueDTO.Revenue()}};
  firebase->SendCustom(eventName, &parameters);
  Log().DebugFormat("Sent ECPM Event to Firebase: {0}; {1} USD; ecpm = {2}", eventName, adRevenueDTO.Revenue(),
                    adRevenueDTO.Ecpm());
}

void TolvaneUtility::SendRevenueDataToAdjust(const AdDTO& adDTO, const AdRevenueDTO& adRevenueDTO) {
  if (!Settings().SendAdRevenueEventsToAdjust) {
    Log().Info("Sending ad revenue events to Adjust is disabled.");
    return;
  }
  auto* adjust = Destination<IAdjustAnalyticsService>("ad revenue");
  if (!adjust) return;
  adjust->SendAdRevenue(adRevenueDTO.Revenue(), adDTO.Source, adDTO.Id, adDTO.Tag, adDTO.MediationSource, kCurrency);
  Log().DebugFormat("Sent ad revenue event to Adjust: {0}; {1}; {2}; {3}; {4}", adRevenueDTO.Revenue(), adDTO.Source,
                    adDTO.Id, adDTO.Tag, adDTO.MediationSource);
}

void TolvaneUtility::SendRevenueDataToFirebase(const AdDTO& adDTO, const AdRevenueDTO& adRevenueDTO) {
  if (!Settings().SendAdRevenueEventsToFirebase) {
    Log().Info("Sending ad revenue events to Firebase is disabled.");
    return;
  }
  auto* firebase = Destination<IFirebaseAnalyticsService>("ad_impression");
  if (!firebase) return;
  // Tag, creative id and placement have no argument of their own in the call below, so they travel
  // as extra parameters.
  const EventParameters extra{{"ad_tag", adDTO.Tag},
                              {"ad_creative_id", adDTO.CreativeId},
                              {"ad_network_placement", adDTO.NetworkPlacement}};
  firebase->SendAdImpression(adRevenueDTO.Revenue(), adDTO.Source, adDTO.Id, adDTO.Format, adDTO.MediationSource,
                             kCurrency, &extra);
  Log().DebugFormat("Sent ad revenue event to Firebase: {0}; {1}; {2}; {3}; {4}; {5}; {6}", adRevenueDTO.Revenue(),
                    adDTO.Source, adDTO.Id, adDTO.Format, adDTO.MediationSource, adDTO.NetworkPlacement, adDTO.Tag);
}

void TolvaneUtility::ProcessAndSendCumulativeRevenueEvents(const AdRevenueDTO& adRevenueDTO,
                                                           const std::vector<int>& cumulativeRevenueThresholds) {
  Utilities::ILog& log = Log();
  // Read before the new sum is stored, because the span between the old and the new total decides
  // which events are sent.
  const double previous = Tolvane::CumulativeRevenue();
  const double total = previous + adRevenueDTO.Revenue();
  Tolvane::SetCumulativeRevenue(total);
  log.DebugFormat("Cumulative Revenue in dollars is now: {0}", total);
  for (const int cents : cumulativeRevenueThresholds) {
    // The division is done in floating point; with integers, 50 cents would become 0 dollars.
    const double thresholdInDollars = cents / 100.0;
    log.DebugFormat("cumulativeRevenue: {0} >= thresholdInDollars: {1} > previousCumulativeRevenue: {2} = {3}", total,
                    thresholdInDollars, previous, total >= thresholdInDollars && thresholdInDollars > previous);
    // A threshold is sent when it lies above the old total and at or below the new one, so it goes
    // out on the impression that crosses it. With 0.50 before and 0.75 earned, the total is 1.25:
    // 50 cents equals the old total and is skipped, 100 is sent, and 200 is not reached. One large
    // payment can cross several.
    if (thresholdInDollars > total || thresholdInDollars <= previous) continue;
    log.DebugFormat("Sending the cumulative revenue events after passing threshold: {0} cents", cents);
    const std::string revenueEventName = OndrelUtility::GetCumulativeRevenueEventName(cents);
    const std::string revenueCountEventName = OndrelUtility::GetCumulativeRevenueCountEventName(cents);
    SendCumulativeRevenueEventsToFirebase(total, revenueEventName);
    SendCumulativeRevenueEventsToAdjust(total, revenueEventName, revenueCountEventName);
  }
}

void TolvaneUtility::SendCumulativeRevenueEventsToFirebase(double cumulativeRevenueInDollars,
                                                           std::string_view eventName) {
  if (!Settings().SendCumulativeRevenueEventsToFirebase) {
    Log().Info("Sending Cumulative Revenue Events to Firebase is disabled.");
    return;
  }
  auto* firebase = Destination<IFirebaseAnalyticsService>(eventName);
  if (!firebase) return;
  // The value is the running total after this impression, not the threshold that was crossed.
  const EventParameters parameters{{"currency", std::string(kCurrency)}, {"value", cumulativeRevenueInDollars}};
  firebase->SendCustom(eventName, &parameters);
  Log().DebugFormat("Sent Cumulative Revenue Event to Firebase: {0}; {1} USD;", eventName, cumulativeRevenueInDollars);
}

void TolvaneUtility::SendCumulativeRevenueEventsToAdjust(double cumulativeRevenueInDollars,
                                                         std::string_view revenueEventName,
                                                         std::string_view revenueCountEventName) {
  if (!Settings().SendCumulativeRevenueEventsToAdjust) {
    Log().Info("Sending Cumulative Revenue Events to Adjust is disabled.");
    return;
  }
  auto* adjust = Destination<IAdjustAnalyticsService>(revenueEventName);
  if (!adjust) return;
  // Two events go out per threshold: one with the running total and its currency, and a count
  // event without parameters. One switch governs both.
  adjust->SendECPMEvent(revenueEventName, cumulativeRevenueInDollars, kCurrency);
  adjust->SendCustom(revenueCountEventName, nullptr);
  Log().DebugFormat("Sent Cumulative Revenue Event to Adjust: {0}; {1}", revenueEventName, cumulativeRevenueInDollars);
}

void TolvaneUtility::SendCustomRevenueDataToFirebase(const std::vector<std::string>& eventList, const AdDTO& adDTO,
                                                     const AdRevenueDTO& adRevenueDTO) {
  // Tested before the lookup, so an empty list does not cause a Warn line about a missing service.
  if (eventList.empty()) return;
  auto* firebase = Destination<IFirebaseAnalyticsService>("the custom revenue events");
  if (!firebase) return;
  for (const std::string& eventName : eventList) {
    const EventParameters parameters = RevenueParameters(adDTO, adRevenueDTO);
    firebase->SendCustom(eventName, &parameters);
  }
}

void TolvaneUtility::ProcessAndSendImpressionCountEvents() {
  const std::vector<int>& thresholds = Settings().AdImpressionCountEventThresholds;
  if (thresholds.empty()) return;
  const int count = Tolvane::InterstitialImpressionCount() + Tolvane::RewardedImpressionCount();
  for (const int threshold : thresholds) {
    // The sum of interstitial and rewarded impressions has to equal the threshold at the time of
    // the call. With {5, 10}, a sum of 10 sends the event for 10 but not the one for 5, and a sum
    // of 7 sends nothing.
    if (threshold != count) continue;
    const std::string eventName = OndrelUtility::GetAdImpressionCountEventName(count);
    // The two lookups are independent, so a missing Firebase service does not keep the event from
    // Adjust.
    if (auto* firebase = Destination<IFirebaseAnalyticsService>(eventName)) firebase->SendCustom(eventName, nullptr);
    if (auto* adjust = Destination<IAdjustAnalyticsService>(eventName)) adjust->SendCustom(eventName, nullptr);
  }
}

void TolvaneUtility::SendAdData(const std::shared_ptr<AdDTO>& adDTO) {
  if (MissingRecord(adDTO.get(), "SendAdData", "ad record")) return;
  const AdDTO& ad = *adDTO;
  // The event name depends on the ad's format: "BANNER" gives "banner_loaded".
  const std::string eventName = LowerInvariant(ad.Format) + "_loaded";
  if (auto* firebase = Destination<IFirebaseAnalyticsService>(eventName)) {
    EventParameters parameters = AdParameters(ad);
    parameters.emplace("ad_loading_duration", ad.LoadingDuration());
    parameters.emplace("ad_waterfall_latency", ad.WaterfallLatency);
    firebase->SendCustom(eventName, &parameters);
  }
  Log().Info("Sending ad data events to Firebase...");
}

void TolvaneUtility::SendAdErrorData(const std::shared_ptr<AdDTO>& adDTO, const std::shared_ptr<AdErrorDTO>& adErrorDTO) {
  if (MissingRecord(adDTO.get(), "SendAdErrorData", "ad record") ||
      MissingRecord(adErrorDTO.get(), "SendAdErrorData", "error record")) {
    return;
  }
  auto* firebase = Destination<IFirebaseAnalyticsService>("ad_error_data");
  if (!firebase) return;
  EventParameters parameters = AdParameters(*adDTO);
  parameters.emplace("ad_error_type", std::string(ToString(adErrorDTO->OpType)));
  // An absent reason is sent as empty text, so the key is present in the event either way.
  parameters.emplace("ad_error_reason", adErrorDTO->Reason.value_or(""));
  firebase->SendCustom("ad_error_data", &parameters);
}

void TolvaneUtility::SendAdAction(AdAction adAction, const std::shared_ptr<AdDTO>& adDTO) {
  if (MissingRecord(adDTO.get(), "SendAdAction", "ad record")) return;
  // The name comes from the text of the action, so changing what ToString returns for an AdAction
  // also changes the name of its analytics event.
  const std::string eventName = "ad_" + LowerInvariant(ToString(adAction));
  auto* firebase = Destination<IFirebaseAnalyticsService>(eventName);
  if (!firebase) return;
  EventParameters parameters = AdParameters(*adDTO);
  parameters.emplace("ad_loading_duration", adDTO->LoadingDuration());
  // The display duration goes along with Watched alone; for other actions the key is left out
  // instead of being sent as zero.
  if (adAction == AdAction::Watched) parameters.emplace("ad_display_duration", adDTO->DisplayDuration());
  firebase->SendCustom(eventName, &parameters);
}

}  // namespace QuillmoorGames::TolvaneModule
