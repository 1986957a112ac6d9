/*
 * Gives tests an engine-vendor service whose vendor-specific sends do nothing, so a test writes
 * code just for the calls it wants to observe. Readiness and custom events come from
 * SilentAnalyticsService, and the sends below fill in the vendor interface. The class holds no
 * state, so whatever a derived test records lives in that test's own members.
 */
#pragma once
// An engine-vendor analytics service for tests that is ready at once and sends nothing. Tests
// derive from it and override the calls they record.

#include <optional>
#include <string>

#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/analytics/tests/SilentAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::testing {

// Both bases are virtual, so a double that also derives from another silent vendor service holds a
// single SilentAnalyticsService, and its Initialize, WhenReady and Ready stay unambiguous.
class SilentCorvaneAnalytics : public virtual SilentAnalyticsService,
                               public virtual Services::Corvane::ICorvaneAnalyticsService {
 public:
  using StoreKind = Services::Corvane::StoreKind;
  using AcquisitionKind = Services::Corvane::AcquisitionKind;

  // The parameters pointer is ignored here, but a test that overrides a send to record them has to
  // handle null itself.
  void SendGameStart(const EventParameters*) override {}
  void SendGameOver(Index, Name, const EventParameters*) override {}
  void SendLevelStart(Index, Name, const EventParameters*) override {}
  void SendLevelEnd(Index, Name, const EventParameters*) override {}
  void SendLevelFail(Index, Name, const EventParameters*) override {}
  void SendLevelQuit(Index, Name, const EventParameters*) override {}
  void SendLevelSkip(Index, Name, const EventParameters*) override {}
  void SendLevelUp(Index, Name, const EventParameters*) override {}
  void SendScreenView(Text, const EventParameters*) override {}
  void SendCutSceneStart(Text, const EventParameters*) override {}
  void SendCutSceneSkip(Text, const EventParameters*) override {}
  void SendFirstInteraction(Text, const EventParameters*) override {}
  void SendTutorialBegin(Text, const EventParameters*) override {}
  void SendTutorialStep(int, Text, const EventParameters*) override {}
  void SendTutorialEnd(Text, const EventParameters*) override {}
  void SendTutorialSkip(Text, const EventParameters*) override {}
  void SendNotificationEnable(const EventParameters*) override {}
  void SendNotificationClick(Text, const EventParameters*) override {}
  void SendChatMsgSent(const EventParameters*) override {}
  void SendAchievementUnlocked(Text, const EventParameters*) override {}
  void SendAchievementStep(int, Text, const EventParameters*) override {}
  void SendUserSignUp(Text, const EventParameters*) override {}
  void SendSocialShare(Text, Text, Text, Text, const EventParameters*) override {}
  void SendSocialAccept(Text, Text, Text, Text, const EventParameters*) override {}
  // The five ad sends from here to SendPostAdAction share one parameter list, so a test can record
  // them through one helper. A string literal passed first by mistake would convert to true.
  void SendAdOffer(bool, Text, Text, const EventParameters*) override {}
  void SendAdStart(bool, Text, Text, const EventParameters*) override {}
  void SendAdComplete(bool, Text, Text, const EventParameters*) override {}
  void SendAdSkip(bool, Text, Text, const EventParameters*) override {}
  void SendPostAdAction(bool, Text, Text, const EventParameters*) override {}
  // StoreKind is a public alias in this class, so derived tests can write their overrides without
  // the vendor namespace.
  void SendStoreOpen(StoreKind, const EventParameters*) override {}
  void SendStoreItemClick(StoreKind, Text, Text, const EventParameters*) override {}
  void SendIapTransaction(Text, float, Text, Text, Text, Text, const EventParameters*) override {}
  // The list matches SendIapTransaction with an AcquisitionKind in front. The four neighbouring
  // Text arguments can be swapped without a compile error, so a recording override must follow the
  // interface's order.
  void SendItemAcquired(AcquisitionKind, Text, float, Text, Text, Text, Text, const EventParameters*) override {}
};

}  // namespace QuillmoorGames::OndrelModule::testing
