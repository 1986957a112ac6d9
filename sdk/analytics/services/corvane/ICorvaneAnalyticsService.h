/*
 * Declares the abstract contract through which game code reports progress, social, advertising and
 * store events, leaving queuing and delivery to the implementing class. Values arrive as
 * non-owning text views, optional level identifiers and plain numbers, and the event's extra
 * parameters travel by pointer, where null means none. That pointer defaults to null here but not
 * in the overrides of CorvaneAnalyticsService, and C++ takes default arguments from the static
 * type of the call. Code holding this interface can therefore leave it out, while code holding the
 * concrete class has to pass it.
 */
#pragma once
// ICorvaneAnalyticsService: the engine vendor's standard analytics events as the hub's callers
// reach them (Ondrel::Service<ICorvaneAnalyticsService>()). Every member hands `eventData` to the
// vendor as the event's extra parameters. The level events go by index when one is given, else by
// name; game over carries both when an index is given.
//
//   if (auto* corvane = Ondrel::Service<ICorvaneAnalyticsService>()) corvane->SendLevelStart(12, std::nullopt);

#include <optional>
#include <string>
#include <string_view>

#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Corvane {

// The vendor's kind of store, and of the currency an item was acquired with.
enum class StoreKind : int { Soft = 0, Premium = 1 };
// Same numbers as StoreKind but a separate scoped type, so passing one where the other is expected
// does not compile without a cast.
enum class AcquisitionKind : int { Soft = 0, Premium = 1 };

// The base is virtual so that an implementing class which also reaches IAnalyticsService through
// another virtual path holds a single copy of it.
class ICorvaneAnalyticsService : public virtual IAnalyticsService {
 public:
  using Text = std::string_view;
  using Index = std::optional<int>;
  using Name = std::optional<std::string>;

  virtual void SendGameStart(const EventParameters* eventData = nullptr) = 0;
  // Name owns its string while Text merely views the caller's characters, so an implementation
  // that defers a send has to copy Text arguments before returning.
  virtual void SendGameOver(Index index, Name name, const EventParameters* eventData = nullptr) = 0;
  // An empty optional means "not given", which differs from zero: SendLevelStart(0, "Intro") does
  // carry an index, so by the interface's rule it goes by index 0 and not by "Intro".
  virtual void SendLevelStart(Index index, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelEnd(Index index, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelFail(Index levelIndex, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelQuit(Index levelIndex, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelSkip(Index levelIndex, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendLevelUp(Index levelIndex, Name name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendScreenView(Text name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendCutSceneStart(Text name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendCutSceneSkip(Text name, const EventParameters* eventData = nullptr) = 0;
  virtual void SendFirstInteraction(Text actionId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendTutorialBegin(Text tutorialId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendTutorialStep(int stepIndex, Text tutorialId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendTutorialEnd(Text tutorialId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendTutorialSkip(Text tutorialId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendNotificationEnable(const EventParameters* eventData = nullptr) = 0;
  virtual void SendNotificationClick(Text messageId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendChatMsgSent(const EventParameters* eventData = nullptr) = 0;
  virtual void SendAchievementUnlocked(Text achievementId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendAchievementStep(int stepIndex, Text achievementId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendUserSignUp(Text authNetwork, const EventParameters* eventData = nullptr) = 0;
  virtual void SendSocialShare(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                               const EventParameters* eventData = nullptr) = 0;
  virtual void SendSocialAccept(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                                const EventParameters* eventData = nullptr) = 0;
  // The network comes before the placement in the ad events. Both are string views, so swapped
  // arguments still compile.
  virtual void SendAdOffer(bool rewarded, Text network, Text placementId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendAdStart(bool rewarded, Text network, Text placementId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendAdComplete(bool rewarded, Text network, Text placementId,
                              const EventParameters* eventData = nullptr) = 0;
  virtual void SendAdSkip(bool rewarded, Text network, Text placementId, const EventParameters* eventData = nullptr) = 0;
  virtual void SendPostAdAction(bool rewarded, Text network, Text placementId,
                                const EventParameters* eventData = nullptr) = 0;
  virtual void SendStoreOpen(StoreKind storeType, const EventParameters* eventData = nullptr) = 0;
  virtual void SendStoreItemClick(StoreKind storeType, Text itemId, Text itemName,
                                  const EventParameters* eventData = nullptr) = 0;
  // Five text arguments surround the price and share one type, so the compiler cannot catch a
  // wrong order; check calls against this list.
  virtual void SendIapTransaction(Text transactionContext, float price, Text itemId, Text itemType, Text level,
                                  Text transactionId, const EventParameters* eventData = nullptr) = 0;
  // The amount is a float, which holds whole numbers exactly up to 16777216; 16777217 would
  // already arrive as 16777216.
  virtual void SendItemAcquired(AcquisitionKind currencyType, Text transactionContext, float amount, Text itemId,
                                Text itemType, Text level, Text transactionId,
                                const EventParameters* eventData = nullptr) = 0;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Corvane
