/*
 * Stands in for the Firebase service in tests by answering its calls with empty bodies, while the
 * shared silent base reports it ready. The one call that must return something, the instance id
 * request, hands back a finished task.
 */
#pragma once
// A Firebase analytics service for tests that is ready at once and sends nothing. Tests derive from
// it and override the calls they record.

#include <string>

#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/analytics/tests/SilentAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::testing {

class SilentFirebaseAnalytics : public virtual SilentAnalyticsService,
                                public virtual Services::Firebase::IFirebaseAnalyticsService {
 public:
  void SetUserId(std::string_view) override {}
  // The task is complete when it is returned, so a caller that waits for the id goes on; an
  // unfinished one would hold it up.
  engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() override { return engine::FromResult(std::string()); }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SendAppOpen(const EventParameters*) override {}
  void SendAdImpression(double, std::string_view, std::string_view, std::string_view, std::string_view,
                        std::string_view, const EventParameters*) override {}
  void SendCustomInAppPurchase(std::string_view, std::string_view, std::string_view, float,
                               const EventParameters*) override {}
  // A plain int amount is ambiguous between this overload and the double one. Pass std::int64_t{5}
  // or 5.0.
  void SendEarnVirtualCurrency(std::string_view, std::int64_t, const EventParameters*) override {}
  void SendEarnVirtualCurrency(std::string_view, double, const EventParameters*) override {}
  void SendLevelStart(std::string_view, const EventParameters*) override {}
  void SendLevelEnd(std::string_view, bool, const EventParameters*) override {}
  // A test that overrides just one SendLevelUp hides the other for calls made through the derived
  // type; calls through the interface still reach both.
  void SendLevelUp(std::int64_t, const EventParameters*) override {}
  void SendLevelUp(std::int64_t, std::string_view, const EventParameters*) override {}
  void SendScreenView(std::string_view, std::string_view, const EventParameters*) override {}
  void SendSpendVirtualCurrency(std::string_view, std::string_view, std::int64_t, const EventParameters*) override {}
  void SendSpendVirtualCurrency(std::string_view, std::string_view, double, const EventParameters*) override {}
  void SendTutorialBegin(const EventParameters*) override {}
  void SendTutorialEnd(const EventParameters*) override {}
};

}  // namespace QuillmoorGames::OndrelModule::testing
