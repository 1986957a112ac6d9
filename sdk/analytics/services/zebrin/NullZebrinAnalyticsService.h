#pragma once
// NullZebrinAnalyticsService: the placeholder for the absent Zebrin analytics backend (see
// PlaceholderAnalyticsService.h). Its load-time hook registers one with the hub, always. Every
// send: Warn "You are using zebrin analytics service without importing it! Is this intentional?".

#include "sdk/analytics/services/PlaceholderAnalyticsService.h"
#include "sdk/analytics/services/zebrin/IZebrinAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::ZebrinOndrel {

class NullZebrinAnalyticsService final : public PlaceholderAnalyticsService<IZebrinAnalyticsService> {
 public:
  NullZebrinAnalyticsService() : PlaceholderAnalyticsService("zebrin analytics") {}

  // Load-time hook before the first scene: a new placeholder, registered with the hub.
  static void Inject();

  void SetUserProperty(std::string_view, std::string_view) override { Warn(); }
  void SendAppOpen(const EventParameters*) override { Warn(); }
  void SendAdImpression(double, std::string_view, std::string_view, std::string_view, std::string_view,
                        std::string_view, const EventParameters*) override { Warn(); }
  void SendCustomInAppPurchase(std::string_view, std::string_view, std::string_view, float,
                               const EventParameters*) override { Warn(); }
  void SendEarnVirtualCurrency(std::string_view, std::int64_t, const EventParameters*) override { Warn(); }
  void SendEarnVirtualCurrency(std::string_view, double, const EventParameters*) override { Warn(); }
  void SendLevelStart(std::string_view, const EventParameters*) override { Warn(); }
  void SendLevelEnd(std::string_view, bool, const EventParameters*) override { Warn(); }
  void SendLevelUp(std::int64_t, const EventParameters*) override { Warn(); }
  void SendLevelUp(std::int64_t, std::string_view, const EventParameters*) override { Warn(); }
  void SendScreenView(std::string_view, std::string_view, const EventParameters*) override { Warn(); }
  void SendSpendVirtualCurrency(std::string_view, std::string_view, std::int64_t, const EventParameters*) override {
    Warn();
  }
  void SendSpendVirtualCurrency(std::string_view, std::string_view, double, const EventParameters*) override { Warn(); }
  void SendTutorialBegin(const EventParameters*) override { Warn(); }
  void SendTutorialEnd(const EventParameters*) override { Warn(); }
};

}  // namespace QuillmoorGames::OndrelModule::Services::ZebrinOndrel
