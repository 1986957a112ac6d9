#pragma once
// OndrelUtility: the names of analytics events and their vendor tokens. The names are built from
// the tags and number formats of the hub's settings, read at every call (the settings type's
// defaults when the asset is missing); the tokens come from the settings' event catalogue.
//
//   OndrelUtility::GetLevelEventName(12, "start");                  // "level12_start"
//   OndrelUtility::GetLevelEventName(std::uint64_t{7}, "up");       // "level7_up"
//   OndrelUtility::GetECPMEventName(50);                            // "ecpmGreaterThan50"
//   OndrelUtility::GetIapEventName("com.game.gold");                // "iap_gold"
//   OndrelUtility::GetToken<IFirebaseAnalyticsService>("level12_start");   // the entry's token
//
// A number format is the log format's number spec ("D3": at least three digits); the empty
// format gives plain decimal digits with a leading "-" for a negative number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/analytics/models/ConversionValue.h"

namespace QuillmoorGames::OndrelModule {

namespace Services::Adjust {
class IAdjustAnalyticsService;
}

class OndrelUtility {
 public:
  // DefaultLevelEventTag + `level` in DefaultLevelEventFormatter + "_" + `eventType`.
  static std::string GetLevelEventName(std::int32_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::uint32_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::int64_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::uint64_t level, std::string_view eventType);
  // DefaultECPMEventTag + `ecpm` in DefaultECPMEventFormatter.
  static std::string GetECPMEventName(int ecpm);
  // DefaultCumulativeRevenueEventTag + `revenueInCents` in DefaultCumulativeRevenueEventFormatter.
  static std::string GetCumulativeRevenueEventName(int revenueInCents);
  // DefaultCumulativeRevenueCountEventTag + the count of revenue events in
  // DefaultCumulativeRevenueCountEventFormatter.
  static std::string GetCumulativeRevenueCountEventName(int revenueInCents);
  // DefaultAdImpressionEventTag + the threshold in plain decimal (this name has no format).
  static std::string GetAdImpressionCountEventName(int impressionCountThreshold);
  // DefaultIAPEventTag + the part of `productId` after its last "." (all of it without a dot).
  static std::string GetIapEventName(std::string_view productId);
  // The same + "_" + `failReason`.
  static std::string GetIapEventName(std::string_view productId, std::string_view failReason);

  // The token the vendor interface T sends the catalogue key `eventName` under: the entry's
  // attribution token (the phone's platform choice) for IAdjustAnalyticsService, its `token` for
  // every other T. An empty name gives none, quietly. A key the catalogue lacks gives the name
  // itself, after Warn "Event <name> not found in Ondrel.Config.events. Returning <name>." on the
  // hub's logger.
  template <class T>
  static std::optional<std::string> GetToken(std::string_view eventName) {
    return GetToken(eventName, std::is_same_v<T, Services::Adjust::IAdjustAnalyticsService>);
  }

  // The conversion value of the catalogue entry `eventName`, when it has one.
  static bool TryGetConversionValue(std::string_view eventName, std::optional<Models::ConversionValue>& conversionValue);

 private:
  static std::optional<std::string> GetToken(std::string_view eventName, bool attributionVendor);
};

}  // namespace QuillmoorGames::OndrelModule
