#pragma once
// LevelUtility: a small level framework for games on the SDK. It loads and unloads one current
// level, raises the player's stored level, sends the standard level events to the attribution,
// Firebase and engine-vendor analytics services, and times a level without its pauses.
//
//   LevelUtility::LoadLevel(level, [] { LevelUtility::StartLevelTimer(); });
//   LevelUtility::SendLevelStartEvents(PlayerData::Level());
//   ...
//   double played = LevelUtility::StopLevelTimer();
//   LevelUtility::SendLevelCompleteEvents(PlayerData::Level());
//   LevelUtility::LevelUp(true, true);
//   LevelUtility::UnloadCurrentLevel([] { ShowMenu(); });
//
// All of it is class-level state on the main thread, reset with the process state
// (SingletonRegistry::Reset). Log lines go to the logger "LevelUtility".

#include <cstdint>
#include <memory>
#include <optional>

#include "sdk/analytics/IAnalyticsService.h"
#include "sdk/core/logging/ILog.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/startup/levels/LevelBase.h"
#include "sdk/startup/levels/LevelTimeStat.h"

namespace QuillmoorGames::GameUtilities {

class LevelUtility {
 public:
  using EventParameters = OndrelModule::EventParameters;

  static Utilities::ILog& Logger();
  // The start-up settings, loaded on first read and kept once found; none when there is no asset.
  static std::shared_ptr<Models::GameConfig> Config();

  // The loaded (or loading, or unloading) level; none when no level is current.
  static const std::shared_ptr<LevelBase>& CurrentLevel();

  // With a level current: Error "Current Level is not unloaded!" and nothing else. Otherwise the
  // level becomes current and loads. A level object destroyed by anything but UnloadCurrentLevel
  // stops being current, so it never blocks a later load.
  static void LoadLevel(std::shared_ptr<LevelBase> levelBase, LevelCallback onLoaded = {},
                        LevelCallback onLoading = {});
  // With no level current: Error "CurrentLevel is already null". Otherwise unloads it; when the
  // unload completes the level stops being current and then onUnloaded runs. Until then the level
  // is still current.
  static void UnloadCurrentLevel(LevelCallback onUnloaded = {}, LevelCallback onUnloading = {});

  // Raises the stored level by one (Info "Level is now <n>"), saves the player data when
  // `autoSave`, sends the level-up events when `sendEvent`, and clears LevelUpExtraParameters.
  static void LevelUp(bool sendEvent, bool autoSave);
  // The level events for `level`: the attribution event "<tag><level>_start|complete|fail", the
  // Firebase event for "level<level>" and the engine vendor's event by the stored level's index.
  // Each uses and then clears its extra parameters. A service that is not registered is skipped.
  static void SendLevelStartEvents(std::uint64_t level);
  static void SendLevelCompleteEvents(std::uint64_t level);
  static void SendLevelFailEvents(std::uint64_t level);

  // Extra parameters for the next event of each kind; none sends the events without.
  static std::optional<EventParameters>& LevelUpExtraParameters();
  static std::optional<EventParameters>& LevelStartExtraParameters();
  static std::optional<EventParameters>& LevelCompleteExtraParameters();
  static std::optional<EventParameters>& LevelFailExtraParameters();

  // Starts (or restarts) the timer: the start time becomes now; pauses recorded so far are kept.
  // The first start listens to PauseStateManager::Paused for the rest of the process.
  static void StartLevelTimer();
  // The seconds played since the start, without the pauses (also one still running now), and a
  // fresh measurement for the next level. Before any start: Error "Timer has not been started."
  // and 0; a second stop without a new start gives 0.
  static double StopLevelTimer();
  // The current measurement; none before the first start.
  static std::shared_ptr<GameUtilities::LevelTimeStat> GetLevelTimeStat();
  static void SetLevelTimeStat(std::shared_ptr<GameUtilities::LevelTimeStat> levelTimeStat);

  // For the level kinds: `level`, when it is current, stops being so without an unload (its load
  // failed, or its level object was destroyed by something else).
  static void ForgetLevel(const LevelBase& level);
};

}  // namespace QuillmoorGames::GameUtilities
