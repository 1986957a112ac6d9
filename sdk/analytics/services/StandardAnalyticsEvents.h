/*
 * Declares a set of sends as pure virtual methods, so code can address any backend that implements
 * them through one type. Most sends take an optional pointer to extra parameters, null by default.
 * Currency amounts come in whole-number and fractional overloads, and a level-up may also name a
 * character.
 */
#pragma once
// IStandardAnalyticsEvents: the standard events that Firebase-style analytics backends share (user
// properties, app open, ad impressions, purchases, virtual currency, levels, screens, tutorials).
// The Firebase and Zebrin interfaces both carry them.

#include <cstdint>
#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services {

// Virtual inheritance keeps a single IAnalyticsService base in a class that reaches it by several
// paths.
class IStandardAnalyticsEvents : public virtual IAnalyticsService {
 public:
  virtual void SetUserProperty(std::string_view property, std::string_view value) = 0;
  virtual void SendAppOpen(const EventParameters* extraParameters = nullptr) = 0;
  // The five texts share one type, so swapped arguments compile unnoticed; keep to the order given
  // here.
  virtual void SendAdImpression(double revenue, std::string_view networkName, std::string_view adUnitId,
                                std::string_view adFormat, std::string_view sdkSource, std::string_view currency,
                                const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendCustomInAppPurchase(std::string_view token, std::string_view itemId, std::string_view currencyCode,
                                       float price, const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendEarnVirtualCurrency(std::string_view currency, std::int64_t amount,
                                       const EventParameters* extraParameters = nullptr) = 0;
  // A plain int amount is ambiguous between this overload and the 64-bit one, as both conversions
  // rank equally. Pass a std::int64_t or a double.
  virtual void SendEarnVirtualCurrency(std::string_view currency, double amount,
                                       const EventParameters* extraParameters = nullptr) = 0;
  // The standard level-start event; `levelName` is "level" + the level number.
  virtual void SendLevelStart(std::string_view levelName, const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendLevelEnd(std::string_view levelName, bool success,
                            const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendLevelUp(std::int64_t level, const EventParameters* extraParameters = nullptr) = 0;
  // A literal nullptr as second argument selects the overload without a character, since a pointer
  // conversion beats building a string_view.
  virtual void SendLevelUp(std::int64_t level, std::string_view character,
                           const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendScreenView(std::string_view screenClass, std::string_view screenName,
                              const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName, std::int64_t amount,
                                        const EventParameters* extraParameters = nullptr) = 0;
  // The same int ambiguity applies here as for earned currency.
  virtual void SendSpendVirtualCurrency(std::string_view currency, std::string_view itemName, double amount,
                                        const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendTutorialBegin(const EventParameters* extraParameters = nullptr) = 0;
  virtual void SendTutorialEnd(const EventParameters* extraParameters = nullptr) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services
