/*
 * Lets code that sends game analytics events run when no vendor stands behind the interface. The
 * answers about readiness come from the base template, and this class adds the service's name in
 * words and an override for each kind of send. An event's arguments go no further than the
 * override: Warn() takes none of them, so nothing is kept for later. Inject() has to run before
 * callers ask the hub for the interface, or the lookup has no placeholder to find.
 */
#pragma once
// NullGameAnalyticsService: the placeholder for the absent GameAnalytics vendor (see
// PlaceholderAnalyticsService.h). Its load-time hook registers one with the hub, always. Every
// send: Warn "You are using game analytics service without importing it! Is this intentional?".

#include "sdk/analytics/services/PlaceholderAnalyticsService.h"
#include "sdk/analytics/services/gameanalytics/IGameAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::GameAnalytics {

// The vendor interface enters through the template argument, which is what lets a hub lookup for
// IGameAnalyticsService find this object. A pure virtual added to that interface needs an override
// here too, or the class becomes abstract and can't be created.
class NullGameAnalyticsService final : public PlaceholderAnalyticsService<IGameAnalyticsService> {
 public:
  // These words land between "You are using" and "service without importing it!" in the warning.
  // Leave out the word "service" here, and change a test's expected text along with them.
  NullGameAnalyticsService() : PlaceholderAnalyticsService("game analytics") {}

  // Load-time hook before the first scene: a new placeholder, registered with the hub.
  static void Inject();

  void SendDesignEvent(Text) override { Warn(); }
  void SendDesignEvent(Text, float) override { Warn(); }
  // The pointer is not read, so null and a filled set of fields have the same effect.
  void SendDesignEvent(Text, const Fields*) override { Warn(); }
  void SendDesignEvent(Text, float, const Fields*) override { Warn(); }
  void SendBusinessEvent(Text, int, Text, Text, Text) override { Warn(); }
  void SendBusinessEvent(Text, int, Text, Text, Text, const Fields*) override { Warn(); }
  void SendErrorEvent(ErrorSeverity, Text) override { Warn(); }
  void SendErrorEvent(ErrorSeverity, Text, const Fields*) override { Warn(); }
  void SendResourceEvent(ResourceFlowType, Text, float, Text, Text) override { Warn(); }
  void SendResourceEvent(ResourceFlowType, Text, float, Text, Text, const Fields*) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text, std::int64_t) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text, AdError) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text, const Fields*) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text, std::int64_t, const Fields*) override { Warn(); }
  void SendAdEvent(AdAction, AdType, Text, Text, AdError, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text) override { Warn(); }
  // A call such as (Start, "level1", 3) lands here, because the int directly follows the first
  // text.
  void SendProgressionEvent(ProgressionStatus, Text, int) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, int) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, Text) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, int, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, Text, int) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, int, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, Text, const Fields*) override { Warn(); }
  void SendProgressionEvent(ProgressionStatus, Text, Text, Text, int, const Fields*) override { Warn(); }
  void SendImpressionEvent(Text, Text, Text, Text, Text, double, Text, Text, Text, Text) override { Warn(); }
};

}  // namespace QuillmoorGames::OndrelModule::Services::GameAnalytics
