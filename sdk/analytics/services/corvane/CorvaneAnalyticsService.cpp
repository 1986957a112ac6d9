/*
 * Turns the hub's typed analytics calls into the vendor's standard events. Each typed method packs
 * its arguments into a JSON object and hands it, directly or through SendLevel or SendAd, to Send,
 * which copies the caller's extra parameters and defers the vendor call through WhenInitialized.
 * Custom events take a path of their own, since their name is first resolved to a token.
 * Initialization has nothing to wait for and succeeds within the call.
 */
#include "sdk/analytics/services/corvane/CorvaneAnalyticsService.h"

#include <optional>
#include <utility>

#include "platform/standins/corvane/CorvaneAnalytics.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::OndrelModule::Services::Corvane {

using Toskel::InitializationResult;
using vendor::corvane::CorvaneAnalytics;
using Event = vendor::corvane::StandardEvent;
using Json = nlohmann::json;

namespace {

// Deferred work may outlive the caller's parameters, so it holds its own copy. A null pointer
// becomes an empty optional and stays distinct from an empty set.
std::optional<EventParameters> Copy(const EventParameters* parameters) {
  return parameters ? std::optional(*parameters) : std::nullopt;
}

// The vendor's extra parameters: null for none.
Json ToJson(const std::optional<EventParameters>& parameters) {
  if (!parameters) return nullptr;
  // Starting from an object keeps an empty set as {}; a default Json would stay null, which here
  // means that no parameters were given.
  Json object = Json::object();
  for (const auto& [key, value] : *parameters) {
    std::visit([&object, &key](const auto& held) { object[key] = held; }, value);
  }
  return object;
}

// A missing name keeps its key with a JSON null, while an empty name goes out as "".
Json NameOrNull(const std::optional<std::string>& name) { return name ? Json(*name) : Json(nullptr); }

}  // namespace

CorvaneAnalyticsService::CorvaneAnalyticsService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

void CorvaneAnalyticsService::Initialize(SetResult setResult) {
  _resultCallback = std::move(setResult);
  _resultCallback(InitializationResult::Initialized);
}

// Builds the tail of the Debug lines. Null gives no text, an empty set only the heading, and a
// single parameter coins = 5 gives "Parameters:\ncoins: 5\n".
std::string CorvaneAnalyticsService::ParameterText(const EventParameters* parameters) {
  if (!parameters) return {};
  std::string text = "Parameters:\n";
  for (const auto& [key, value] : *parameters) {
    text += key + ": " + std::visit([](const auto& held) { return Utilities::Format("{0}", held); }, value) + "\n";
  }
  return text;
}

// member serves both as the operation name and as the head of the log line. The event's own
// arguments and the caller's extras reach the vendor as separate JSON values, so an extra with the
// same key as an argument doesn't overwrite it here.
void CorvaneAnalyticsService::Send(std::string_view member, Event event, Json arguments,
                                   const EventParameters* eventData, bool logged) {
  // The lambda owns its name, JSON and extras, because it may run after the caller's views have
  // gone.
  WhenInitialized(
      [this, name = std::string(member), event, arguments = std::move(arguments), data = Copy(eventData), logged] {
        CorvaneAnalytics::SendStandardEvent(event, arguments, ToJson(data));
        // Logged after the vendor call, so the line means that the call returned. It shows the
        // extras but not the arguments: a level end with index 3 and no extras logs just
        // "SendLevelEnd, \n".
        if (logged) Logger().Debug(name + ", \n" + ParameterText(data ? &*data : nullptr));
      },
      member);
}

void CorvaneAnalyticsService::SendLevel(std::string_view member, Event event, Index index, const Name& name,
                                        const EventParameters* eventData) {
  // The index wins, and the name is then dropped. The test is for presence, not value, so index 0
  // goes out as {"level_index": 0}; with neither given the event is still sent, as {"level_name":
  // null}.
  if (index) return Send(member, event, {{"level_index", *index}}, eventData);
  Send(member, event, {{"level_name", NameOrNull(name)}}, eventData);
}

void CorvaneAnalyticsService::SendAd(std::string_view member, Event event, bool rewarded, Text network,
                                     Text placementId, const EventParameters* eventData) {
  // nlohmann::json makes an object of a braced list only when each entry is a pair starting with a
  // string; one entry of another shape would turn the whole into an array.
  Send(member, event, {{"rewarded", rewarded}, {"network", network}, {"placement_id", placementId}}, eventData);
}

void CorvaneAnalyticsService::SendGameStart(const EventParameters* eventData) {
  // An empty {} in place of Json::object() would make a JSON null.
  Send("SendGameStart", Event::GameStart, Json::object(), eventData);
}

void CorvaneAnalyticsService::SendGameOver(Index index, Name name, const EventParameters* eventData) {
  // Unlike the level events, both values go out when the index is known, under the plain keys
  // "index" and "name". Index 4 without a name gives {"index": 4, "name": null}.
  if (index) return Send("SendGameOver", Event::GameOver, {{"index", *index}, {"name", NameOrNull(name)}}, eventData);
  Send("SendGameOver", Event::GameOver, {{"name", NameOrNull(name)}}, eventData);
}

void CorvaneAnalyticsService::SendLevelStart(Index index, Name name, const EventParameters* eventData) {
  // By name it goes out without its Debug line.
  if (index) return Send("SendLevelStart", Event::LevelStart, {{"level_index", *index}}, eventData);
  // SendLevel can't serve here, as it has no way to pass on the false that turns the log line off.
  Send("SendLevelStart", Event::LevelStart, {{"level_name", NameOrNull(name)}}, eventData, false);
}

void CorvaneAnalyticsService::SendLevelEnd(Index index, Name name, const EventParameters* eventData) {
  // The vendor's event is LevelComplete although the log line says SendLevelEnd. Tutorials differ
  // in the same way: SendTutorialBegin sends TutorialStart.
  SendLevel("SendLevelEnd", Event::LevelComplete, index, name, eventData);
}

void CorvaneAnalyticsService::SendLevelFail(Index levelIndex, Name name, const EventParameters* eventData) {
  SendLevel("SendLevelFail", Event::LevelFail, levelIndex, name, eventData);
}

void CorvaneAnalyticsService::SendLevelQuit(Index levelIndex, Name name, const EventParameters* eventData) {
  SendLevel("SendLevelQuit", Event::LevelQuit, levelIndex, name, eventData);
}

void CorvaneAnalyticsService::SendLevelSkip(Index levelIndex, Name name, const EventParameters* eventData) {
  SendLevel("SendLevelSkip", Event::LevelSkip, levelIndex, name, eventData);
}

void CorvaneAnalyticsService::SendLevelUp(Index levelIndex, Name name, const EventParameters* eventData) {
  SendLevel("SendLevelUp", Event::LevelUp, levelIndex, name, eventData);
}

void CorvaneAnalyticsService::SendScreenView(Text name, const EventParameters* eventData) {
  Send("SendScreenView", Event::ScreenVisit, {{"screen_name", name}}, eventData);
}

void CorvaneAnalyticsService::SendCutSceneStart(Text name, const EventParameters* eventData) {
  Send("SendCutSceneStart", Event::CutsceneStart, {{"scene_name", name}}, eventData);
}

void CorvaneAnalyticsService::SendCutSceneSkip(Text name, const EventParameters* eventData) {
  Send("SendCutSceneSkip", Event::CutsceneSkip, {{"scene_name", name}}, eventData);
}

void CorvaneAnalyticsService::SendFirstInteraction(Text actionId, const EventParameters* eventData) {
  Send("SendFirstInteraction", Event::FirstInteraction, {{"action_id", actionId}}, eventData);
}

void CorvaneAnalyticsService::SendTutorialBegin(Text tutorialId, const EventParameters* eventData) {
  Send("SendTutorialBegin", Event::TutorialStart, {{"tutorial_id", tutorialId}}, eventData);
}

void CorvaneAnalyticsService::SendTutorialStep(int stepIndex, Text tutorialId, const EventParameters* eventData) {
  // stepIndex is passed on with no range test, so counting from 0 or 1 is the caller's choice and
  // has to stay the same across steps.
  Send("SendTutorialStep", Event::TutorialStep, {{"step_index", stepIndex}, {"tutorial_id", tutorialId}}, eventData);
}

void CorvaneAnalyticsService::SendTutorialEnd(Text tutorialId, const EventParameters* eventData) {
  Send("SendTutorialEnd", Event::TutorialComplete, {{"tutorial_id", tutorialId}}, eventData);
}

void CorvaneAnalyticsService::SendTutorialSkip(Text tutorialId, const EventParameters* eventData) {
  Send("SendTutorialSkip", Event::TutorialSkip, {{"tutorial_id", tutorialId}}, eventData);
}

void CorvaneAnalyticsService::SendNotificationEnable(const EventParameters* eventData) {
  Send("SendNotificationEnable", Event::PushNotificationEnable, Json::object(), eventData);
}

void CorvaneAnalyticsService::SendNotificationClick(Text messageId, const EventParameters* eventData) {
  Send("SendNotificationClick", Event::PushNotificationClick, {{"message_id", messageId}}, eventData);
}

void CorvaneAnalyticsService::SendChatMsgSent(const EventParameters* eventData) {
  Send("SendChatMsgSent", Event::ChatMessageSent, Json::object(), eventData);
}

void CorvaneAnalyticsService::SendAchievementUnlocked(Text achievementId, const EventParameters* eventData) {
  Send("SendAchievementUnlocked", Event::AchievementUnlocked, {{"achievement_id", achievementId}}, eventData);
}

void CorvaneAnalyticsService::SendAchievementStep(int stepIndex, Text achievementId, const EventParameters* eventData) {
  Send("SendAchievementStep", Event::AchievementStep, {{"step_index", stepIndex}, {"achievement_id", achievementId}},
       eventData);
}

void CorvaneAnalyticsService::SendUserSignUp(Text authNetwork, const EventParameters* eventData) {
  Send("SendUserSignUp", Event::UserSignUp, {{"auth_network", authNetwork}}, eventData);
}

void CorvaneAnalyticsService::SendSocialShare(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                                              const EventParameters* eventData) {
  // Four neighbouring arguments share one type, so the compiler won't catch a swap.
  // SendSocialAccept uses the same four keys; change them together to keep shares and acceptances
  // comparable.
  Send("SendSocialShare", Event::SocialShare,
       {{"share_type", shareType}, {"social_network", socialNetwork}, {"sender_id", senderId}, {"recipient_id", recipientId}},
       eventData);
}

void CorvaneAnalyticsService::SendSocialAccept(Text shareType, Text socialNetwork, Text senderId, Text recipientId,
                                               const EventParameters* eventData) {
  Send("SendSocialAccept", Event::SocialShareAccept,
       {{"share_type", shareType}, {"social_network", socialNetwork}, {"sender_id", senderId}, {"recipient_id", recipientId}},
       eventData);
}

void CorvaneAnalyticsService::SendAdOffer(bool rewarded, Text network, Text placementId, const EventParameters* eventData) {
  SendAd("SendAdOffer", Event::AdOffer, rewarded, network, placementId, eventData);
}

void CorvaneAnalyticsService::SendAdStart(bool rewarded, Text network, Text placementId, const EventParameters* eventData) {
  SendAd("SendAdStart", Event::AdStart, rewarded, network, placementId, eventData);
}

void CorvaneAnalyticsService::SendAdComplete(bool rewarded, Text network, Text placementId,
                                             const EventParameters* eventData) {
  SendAd("SendAdComplete", Event::AdComplete, rewarded, network, placementId, eventData);
}

void CorvaneAnalyticsService::SendAdSkip(bool rewarded, Text network, Text placementId, const EventParameters* eventData) {
  SendAd("SendAdSkip", Event::AdSkip, rewarded, network, placementId, eventData);
}

void CorvaneAnalyticsService::SendPostAdAction(bool rewarded, Text network, Text placementId,
                                               const EventParameters* eventData) {
  SendAd("SendPostAdAction", Event::PostAdAction, rewarded, network, placementId, eventData);
}

void CorvaneAnalyticsService::SendStoreOpen(StoreKind storeType, const EventParameters* eventData) {
  // The enumerator's number is what gets sent, so renumbering StoreKind would change what new
  // events mean beside those already recorded.
  Send("SendStoreOpen", Event::StoreOpened, {{"store_type", static_cast<int>(storeType)}}, eventData);
}

void CorvaneAnalyticsService::SendStoreItemClick(StoreKind storeType, Text itemId, Text itemName,
                                                 const EventParameters* eventData) {
  Send("SendStoreItemClick", Event::StoreItemClick,
       {{"store_type", static_cast<int>(storeType)}, {"item_id", itemId}, {"item_name", itemName}}, eventData);
}

void CorvaneAnalyticsService::SendIapTransaction(Text transactionContext, float price, Text itemId, Text itemType,
                                                 Text level, Text transactionId, const EventParameters* eventData) {
  // The float widens to double in the JSON, so 0.99f goes out as about 0.9900000095. No currency
  // is among the arguments; a caller who needs one has to put it in eventData.
  Send("SendIapTransaction", Event::IapTransaction,
       {{"transaction_context", transactionContext}, {"price", price}, {"item_id", itemId}, {"item_type", itemType},
        {"level", level}, {"transaction_id", transactionId}},
       eventData);
}

void CorvaneAnalyticsService::SendItemAcquired(AcquisitionKind currencyType, Text transactionContext, float amount,
                                               Text itemId, Text itemType, Text level, Text transactionId,
                                               const EventParameters* eventData) {
  // amount is a float, so whole numbers are exact only up to 16,777,216: 16,777,217 already
  // arrives as 16,777,216. currency_type goes out as the enumerator's number, like store_type.
  Send("SendItemAcquired", Event::ItemAcquired,
       {{"currency_type", static_cast<int>(currencyType)}, {"transaction_context", transactionContext},
        {"amount", amount}, {"item_id", itemId}, {"item_type", itemType}, {"level", level},
        {"transaction_id", transactionId}},
       eventData);
}

void CorvaneAnalyticsService::SendCustom(std::string_view eventName, const EventParameters* parameters) {
  WhenInitialized(
      [this, name = std::string(eventName), data = Copy(parameters)] {
        // Tested inside the deferred work, so an empty name is reported when the work runs, not
        // when the call is made.
        if (name.empty()) {
          Logger().Error("eventName is invalid!");
          return;
        }
        // Looked up when the work runs, not at the call. A name without a token is sent as itself:
        // "level12_complete" with no entry goes out unchanged.
        const std::string token = OndrelUtility::GetToken<ICorvaneAnalyticsService>(name).value_or(name);
        CorvaneAnalytics::SendCustomEvent(token, ToJson(data));
        Logger().Debug("SendCustom\n" + ParameterText(data ? &*data : nullptr));
      },
      "SendCustom");
}

}  // namespace QuillmoorGames::OndrelModule::Services::Corvane
