// The engine vendor's analytics: keeps what it is sent.

#include "platform/standins/corvane/CorvaneAnalytics.h"

#include <deque>
#include <mutex>

#include "platform/engine/EngineLocal.h"
#include "platform/standins/core/Behaviour.h"

namespace vendor::corvane {
namespace {

// Keeps the analytics events the game sends in memory, in order, so that they can be read back.
// Both send methods build a SentEvent and pass it to Keep, which logs it and appends it to a queue
// belonging to the current engine; sentEvents copies that queue out. One mutex guards the queue,
// and past this limit the oldest event is dropped for each new one.
constexpr std::size_t kKeptEvents = 1000;

struct AnalyticsState {
  std::mutex mutex;
  std::deque<SentEvent> sent;
};

AnalyticsState& State() { return engine::EngineLocal<AnalyticsState>::Get(); }

// The log line leaves out what does not apply: a custom event shows no arguments, and null event
// data is skipped. A standard level_start with arguments {"level":3} and no data logs as
// Analytics.SendStandardEvent(level_start, {"level":3}). The text is built before the event is
// moved into the queue, and outside the lock.
void Keep(SentEvent event) {
  LogCall(kCorvane, std::string(event.custom ? "Analytics.SendCustomEvent(" : "Analytics.SendStandardEvent(") +
                        event.name + (event.custom ? "" : ", " + event.arguments.dump()) +
                        (event.eventData.is_null() ? "" : ", " + event.eventData.dump()) + ")");
  AnalyticsState& state = State();
  std::lock_guard lock(state.mutex);
  state.sent.push_back(std::move(event));
  // Checked after the push, so at most 1000 remain: the 1001st event pushes out the first.
  if (state.sent.size() > kKeptEvents) state.sent.pop_front();
}

}  // namespace

// The views point at string literals and so stay valid for the whole run. A value that matches no
// case, such as one cast from an integer, gives "unknown".
std::string_view ToString(StandardEvent event) {
  switch (event) {
    case StandardEvent::GameStart: return "game_start";
    case StandardEvent::GameOver: return "game_over";
    case StandardEvent::LevelStart: return "level_start";
    case StandardEvent::LevelComplete: return "level_complete";
    case StandardEvent::LevelFail: return "level_fail";
    case StandardEvent::LevelQuit: return "level_quit";
    case StandardEvent::LevelSkip: return "level_skip";
    case StandardEvent::LevelUp: return "level_up";
    case StandardEvent::ScreenVisit: return "screen_visit";
    case StandardEvent::CutsceneStart: return "cutscene_start";
    case StandardEvent::CutsceneSkip: return "cutscene_skip";
    case StandardEvent::FirstInteraction: return "first_interaction";
    case StandardEvent::TutorialStart: return "tutorial_start";
    case StandardEvent::TutorialStep: return "tutorial_step";
    case StandardEvent::TutorialComplete: return "tutorial_complete";
    case StandardEvent::TutorialSkip: return "tutorial_skip";
    case StandardEvent::PushNotificationEnable: return "push_notification_enable";
    case StandardEvent::PushNotificationClick: return "push_notification_click";
    case StandardEvent::ChatMessageSent: return "chat_message_sent";
    case StandardEvent::AchievementUnlocked: return "achievement_unlocked";
    case StandardEvent::AchievementStep: return "achievement_step";
    case StandardEvent::UserSignUp: return "user_sign_up";
    case StandardEvent::SocialShare: return "social_share";
    case StandardEvent::SocialShareAccept: return "social_share_accept";
    case StandardEvent::AdOffer: return "ad_offer";
    case StandardEvent::AdStart: return "ad_start";
    case StandardEvent::AdComplete: return "ad_complete";
    case StandardEvent::AdSkip: return "ad_skip";
    case StandardEvent::PostAdAction: return "post_ad_action";
    case StandardEvent::StoreOpened: return "store_opened";
    case StandardEvent::StoreItemClick: return "store_item_click";
    case StandardEvent::IapTransaction: return "iap_transaction";
    case StandardEvent::ItemAcquired: return "item_acquired";
  }
  return "unknown";
}

void CorvaneAnalytics::SendStandardEvent(StandardEvent event, nlohmann::json arguments, nlohmann::json eventData) {
  Keep({std::string(ToString(event)), std::move(arguments), std::move(eventData), false});
}

void CorvaneAnalytics::SendCustomEvent(const std::string& name, nlohmann::json eventData) {
  // The arguments are an empty object, not null; the final true marks the event as custom, which
  // keeps them off the log line.
  Keep({name, nlohmann::json::object(), std::move(eventData), true});
}

std::vector<SentEvent> CorvaneAnalytics::sentEvents() {
  AnalyticsState& state = State();
  std::lock_guard lock(state.mutex);
  // Copied while the lock is held, oldest first, so later sends do not change what the caller got.
  return {state.sent.begin(), state.sent.end()};
}

}  // namespace vendor::corvane
