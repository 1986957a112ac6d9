#pragma once
// NullFacebookAnalyticsService: the placeholder for the absent Facebook analytics vendor (see
// PlaceholderAnalyticsService.h). Its load-time hook registers one with the hub, always. Every
// send: Warn "You are using facebook analytics service without importing it! Is this intentional?".

#include "sdk/analytics/services/PlaceholderAnalyticsService.h"
#include "sdk/analytics/services/facebook/IFacebookAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Facebook {

class NullFacebookAnalyticsService final : public PlaceholderAnalyticsService<IFacebookAnalyticsService> {
 public:
  NullFacebookAnalyticsService() : PlaceholderAnalyticsService("facebook analytics") {}

  // Load-time hook before the first scene: a new placeholder, registered with the hub.
  static void Inject();

  using PlaceholderAnalyticsService::SendCustom;
  void SendCustom(std::string_view, std::optional<float>, const EventParameters*) override { Warn(); }
  void SendAchievedLevel(std::string_view) override { Warn(); }
  void SendCompletedRegistration(std::string_view) override { Warn(); }
  void SendCompletedTutorial(std::string_view, bool) override { Warn(); }
  void SendInitiatedCheckout(std::string_view, std::string_view, int, bool, std::string_view, double) override { Warn(); }
  void SendPurchased(int, std::string_view, std::string_view, std::string_view, double) override { Warn(); }
  void SendSpentCredits(std::string_view, std::string_view, double) override { Warn(); }
  void SendUnlockedAchievement(std::string_view) override { Warn(); }
  void SendAdImpression(float, std::string_view) override { Warn(); }
};

}  // namespace QuillmoorGames::OndrelModule::Services::Facebook
