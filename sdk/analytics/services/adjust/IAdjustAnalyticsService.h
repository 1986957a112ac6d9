#pragma once
// IAdjustAnalyticsService: the attribution vendor as the hub's callers reach it
// (Ondrel::Service<IAdjustAnalyticsService>()): custom events (the game's level events among
// them), ad and purchase revenue, conversion values and the install attribution.
//
//   if (auto* attribution = Ondrel::Service<IAdjustAnalyticsService>()) attribution->SendCustom("level12_complete");

#include <functional>
#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/analytics/models/ConversionValue.h"
#include "sdk/analytics/services/adjust/IAttributionInfo.h"

namespace QuillmoorGames::OndrelModule::Services::Adjust {

class IAdjustAnalyticsService : public virtual IAnalyticsService {
 public:
  virtual void SendAdRevenue(double revenue, std::string_view networkName, std::string_view adUnitId,
                             std::string_view placement, std::string_view sdkSource, std::string_view currency) = 0;
  virtual void SendECPMEvent(std::string_view eventName, double ecpm, std::string_view currency) = 0;
  virtual void SendInAppPurchaseRevenueEvent(std::string_view eventName, double price, std::string_view currency) = 0;
  virtual void SendInAppPurchaseRevenueEvent(std::string_view eventName, std::string_view productId,
                                             std::string_view transactionId, std::string_view purchaseToken,
                                             double price, std::string_view currency) = 0;
  virtual void UpdateConversion(const Models::ConversionValue& conversionValue) = 0;
  // Calls back with the attribution at once when it is known, else once it is.
  virtual void GetAttributionWhenReady(std::function<void(const IAttributionInfo&)> callback) = 0;
  // The one change listener, replacing any earlier one; none removes it.
  virtual void SetAttributionChangeCallback(AttributionChangedDelegate callback) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
