#pragma once
// An attribution (Adjust) analytics service for tests that is ready at once and sends nothing.
// Tests derive from it and override the calls they record.

#include <functional>
#include <string_view>

#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/tests/SilentAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::testing {

class SilentAdjustAnalytics : public virtual SilentAnalyticsService,
                              public virtual Services::Adjust::IAdjustAnalyticsService {
 public:
  void SendAdRevenue(double, std::string_view, std::string_view, std::string_view, std::string_view,
                     std::string_view) override {}
  void SendECPMEvent(std::string_view, double, std::string_view) override {}
  void SendInAppPurchaseRevenueEvent(std::string_view, double, std::string_view) override {}
  void SendInAppPurchaseRevenueEvent(std::string_view, std::string_view, std::string_view, std::string_view, double,
                                     std::string_view) override {}
  void UpdateConversion(const Models::ConversionValue&) override {}
  void GetAttributionWhenReady(std::function<void(const Services::Adjust::IAttributionInfo&)>) override {}
  void SetAttributionChangeCallback(Services::Adjust::AttributionChangedDelegate) override {}
};

}  // namespace QuillmoorGames::OndrelModule::testing
