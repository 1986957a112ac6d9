#pragma once
// CorvaneAnalyticsService: the analytics hub's backend for the engine vendor's analytics (logger
// "Ondrel-Corvane"): its 33 standard events and custom events. It starts at once when the hub
// starts it and never fails; it does not wait for the vendor's online services.
//
//   if (auto* corvane = Ondrel::Service<ICorvaneAnalyticsService>()) corvane->SendLevelEnd(12, std::nullopt);
//
// Each send runs through WhenInitialized under the member's name: made before the hub started the
// service it is queued (Warn "SendLevelEnd will be invoked after successful initialization") and
// goes out, in order, once the service has started. A sent event writes Debug "<member>, \n" and
// the parameter text of its eventData ("Parameters:\n" then "<key>: <value>\n" per entry; empty
// without eventData); SendLevelStart by name writes nothing. SendCustom with an empty name: Error
// "eventName is invalid!", nothing sent; else the catalogue's token for the name (the name itself
// when the catalogue lacks it) and Debug "SendCustom\n" with the parameter text. Main thread.

#include <memory>
#include <string_view>

#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"

#include <nlohmann/json.hpp>

namespace vendor::corvane {
enum class StandardEvent;
}

namespace QuillmoorGames::OndrelModule::Services::Corvane {

class CorvaneAnalyticsService final : public AnalyticsService<CorvaneAnalyticsService>,
                                      public ICorvaneAnalyticsService {
 public:
  static constexpr std::string_view kLoggerName = "Ondrel-Corvane";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  using AnalyticsService::Initialize;

  CorvaneAnalyticsService();

  Utilities::ILog& Logger() override { return *logger_; }

  void SendGameStart(const EventParameters* eventData) override;
  void SendGameOver(Index index, Name name, const EventParameters* eventData) override;
  void SendLevelStart(Index index, Name name, const EventParameters* eventData) override;
  void SendLevelEnd(Index index, Name name, const EventParameters* eventData) override;
  void SendLevelFail(Index levelIndex, Name name, const EventParameters* eventData) override;
  void SendLevelQuit(Index levelIndex, Name name, const EventParameters* eventData) override;
  void SendLevelSkip(Index levelIndex, Name name, const EventParameters* eventData) override;
  void SendLevelUp(Index levelIndex, Name name, const EventParameters* eventData) override;
  void SendScreenView(Text name, const EventParameters* eventData) override;
  void SendCutSceneStart(Text name, const EventParameters* eventData) override;
  void SendCutSceneSkip(Text name, const EventParameters* eventData) override;
  void SendFirstInteraction(Text actionId, const EventParameters* eventData) override;
  void SendTutorialBegin(Text tutorialId, const EventParameters* eventData) override;
  void SendTutorialStep(int stepIndex, Text tutorialId, const EventParameters* eventData) override;
  void SendTutorialEnd(Text tutorialId, const EventParameters* eventData) override;
  void SendTutorialSkip(Text tutorialId, const EventParameters* eventData) override;
  void SendNotificationEnable(const EventParameters* eventData) override;
  void SendNotificationClick(Text messageId, const EventParameters* eventData) override;
  void SendChatMsgSent(const EventParameters* eventData) override;
  void SendAchievementUnlocked(Text achievementId, const EventParameters* eventData) override;
  void SendAchievementStep(int stepIndex, Text achievementId, const EventParameters* eventData) override;
  void SendUserSignUp(Text authNetwork, const EventParameters* eventData) override;
  void SendSocialShare(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                       const EventParameters* eventData) override;
  void SendSocialAccept(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                        const EventParameters* eventData) override;
  void SendAdOffer(bool rewarded, Text network, Text placementId, const EventParameters* eventData) override;
  void SendAdStart(bool rewarded, Text network, Text placementId, const EventParameters* eventData) override;
  void SendAdComplete(bool rewarded, Text network, Text placementId, const EventParameters* eventData) override;
  void SendAdSkip(bool rewarded, Text network, Text placementId, const EventParameters* eventData) override;
  void SendPostAdAction(bool rewarded, Text network, Text placementId, const EventParameters* eventData) override;
  void SendStoreOpen(StoreKind storeType, const EventParameters* eventData) override;
  void SendStoreItemClick(StoreKind storeType, Text itemId, Text itemName, const EventParameters* eventData) override;
  void SendIapTransaction(Text transactionContext, float price, Text itemId, Text itemType, Text level,
                          Text transactionId, const EventParameters* eventData) override;
  void SendItemAcquired(AcquisitionKind currencyType, Text transactionContext, float amount, Text itemId,
                        Text itemType, Text level, Text transactionId, const EventParameters* eventData) override;
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override;

  // The Debug lines' text of a send's parameters: empty for none, else "Parameters:\n" and
  // "<key>: <value>\n" per entry.
  static std::string ParameterText(const EventParameters* parameters);

 protected:
  void Initialize(SetResult setResult) override;

 private:
  // Queues or runs one standard event; `logged`: whether it writes its Debug line.
  void Send(std::string_view member, vendor::corvane::StandardEvent event, nlohmann::json arguments,
            const EventParameters* eventData, bool logged = true);
  // A level event: by index when one is given, else by name.
  void SendLevel(std::string_view member, vendor::corvane::StandardEvent event, Index index, const Name& name,
                 const EventParameters* eventData);
  void SendAd(std::string_view member, vendor::corvane::StandardEvent event, bool rewarded, Text network,
              Text placementId, const EventParameters* eventData);

  SetResult _resultCallback;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::OndrelModule::Services::Corvane
