/*
 * Declares the events that callers can send to Facebook analytics, as pure virtual calls that take
 * plain values and string views. The hub's general SendCustom stays callable beside the richer
 * overload added here.
 */
#pragma once
// IFacebookAnalyticsService: the Facebook analytics vendor's events. This build carries no such
// vendor; NullFacebookAnalyticsService stands for it.

#include <optional>
#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Facebook {

class IFacebookAnalyticsService : public virtual IAnalyticsService {
 public:
  using IAnalyticsService::SendCustom;
  // Without the using-declaration above, this overload would hide the base's SendCustom. An empty
  // valueToSum stays distinct from a sum of 0.
  virtual void SendCustom(std::string_view eventName, std::optional<float> valueToSum,
                          const EventParameters* parameters) = 0;
  virtual void SendAchievedLevel(std::string_view level) = 0;
  virtual void SendCompletedRegistration(std::string_view registrationMethod) = 0;
  virtual void SendCompletedTutorial(std::string_view contentId, bool success) = 0;
  virtual void SendInitiatedCheckout(std::string_view contentId, std::string_view contentType, int numItems,
                                     bool paymentInfoAvailable, std::string_view currency, double totalPrice) = 0;
  // Here contentType comes before contentId, the reverse of SendInitiatedCheckout and
  // SendSpentCredits; swapped arguments compile unnoticed.
  virtual void SendPurchased(int numItems, std::string_view contentType, std::string_view contentId,
                             std::string_view currency, double price) = 0;
  virtual void SendSpentCredits(std::string_view contentId, std::string_view contentType, double totalValue) = 0;
  virtual void SendUnlockedAchievement(std::string_view description) = 0;
  virtual void SendAdImpression(float value, std::string_view currency) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Facebook
