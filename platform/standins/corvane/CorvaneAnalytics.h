#pragma once
// Stand-in for the engine vendor's analytics: its standard events (each with the arguments the
// event is defined with) and custom events, each with the caller's extra parameters. Sends are
// kept for the engine's lifetime (the latest 1000) and logged with the tag "Corvane":
//
//   corvane::CorvaneAnalytics::SendStandardEvent(corvane::StandardEvent::LevelStart, {{"level_index", 3}});
//   corvane::CorvaneAnalytics::SendCustomEvent("bonus_collected", {{"coins", 20}});
//
// The vendor's answer is not reported back; nothing here fails. Any thread.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vendor::corvane {

// The vendor's standard events.
enum class StandardEvent {
  GameStart,
  GameOver,
  LevelStart,
  LevelComplete,
  LevelFail,
  LevelQuit,
  LevelSkip,
  LevelUp,
  ScreenVisit,
  CutsceneStart,
  CutsceneSkip,
  FirstInteraction,
  TutorialStart,
  TutorialStep,
  TutorialComplete,
  TutorialSkip,
  PushNotificationEnable,
  PushNotificationClick,
  ChatMessageSent,
  AchievementUnlocked,
  AchievementStep,
  UserSignUp,
  SocialShare,
  SocialShareAccept,
  AdOffer,
  AdStart,
  AdComplete,
  AdSkip,
  PostAdAction,
  StoreOpened,
  StoreItemClick,
  IapTransaction,
  ItemAcquired,
};

// The event's name as the vendor reports it ("level_start").
std::string_view ToString(StandardEvent event);

// One send as the stand-in keeps it: the event's name, its own arguments and the extra
// parameters (null when none were given).
struct SentEvent {
  std::string name;
  nlohmann::json arguments = nlohmann::json::object();
  nlohmann::json eventData;
  bool custom = false;
  friend bool operator==(const SentEvent&, const SentEvent&) = default;
};

class CorvaneAnalytics {
 public:
  static void SendStandardEvent(StandardEvent event, nlohmann::json arguments, nlohmann::json eventData = nullptr);
  static void SendCustomEvent(const std::string& name, nlohmann::json eventData = nullptr);

  // The latest 1000 sends, oldest first (tests).
  static std::vector<SentEvent> sentEvents();
};

}  // namespace vendor::corvane
