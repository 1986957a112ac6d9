/*
 * Keeps one level current from the start of its load until its unload reports, sends events about
 * the player's progress and measures playing time, all on a single shared state object. LoadLevel
 * and UnloadCurrentLevel delegate to the level's own methods, and the unload callback or
 * ForgetLevel clears the current level afterwards. Events take their extra parameters from
 * one-shot slots in that state. The timer needs its calls in order: StartLevelTimer hooks up the
 * pause signal, OnPauseChanged collects intervals, and StopLevelTimer turns them into a duration
 * and puts a fresh measurement in place.
 */
#include "sdk/startup/levels/LevelUtility.h"

#include <climits>
#include <string>
#include <utility>

#include "platform/base/Signal.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/analytics/services/adjust/IAdjustAnalyticsService.h"
#include "sdk/analytics/services/corvane/ICorvaneAnalyticsService.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/DateTimeUtility.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/PlayerDataManager.h"

namespace QuillmoorGames::GameUtilities {
namespace {

using OndrelModule::Ondrel;
using OndrelModule::OndrelUtility;
using OndrelModule::Services::Adjust::IAdjustAnalyticsService;
using OndrelModule::Services::Corvane::ICorvaneAnalyticsService;
using OndrelModule::Services::Firebase::IFirebaseAnalyticsService;
using EventParameters = OndrelModule::EventParameters;
using Toskel::Utilities::DateTimeUtility;

struct LevelUtilityState {
  std::shared_ptr<Utilities::Logger> logger = Utilities::LogManager::GetLogger("LevelUtility");
  std::shared_ptr<Models::GameConfig> config;
  std::shared_ptr<LevelBase> currentLevel;
  std::optional<EventParameters> levelUpExtra, levelStartExtra, levelCompleteExtra, levelFailExtra;
  // Set by the first StartLevelTimer and not cleared by a stop. It is separate from levelTimeStat
  // because SetLevelTimeStat may store none, which must not lead to a second subscription.
  bool timingInitialized = false;
  std::shared_ptr<LevelTimeStat> levelTimeStat;
  std::optional<LevelTimeStamp> pauseStart, pauseEnd;
  engine::ScopedConnection pauseWatch;
};

LevelUtilityState& State() { return Toskel::ClassState<LevelUtilityState>::Get(); }

// The engine vendor takes a 32-bit index; a stored level beyond it is sent as the largest index
// rather than wrapping to a negative one.
// The engine vendor takes a level as a 32-bit index: larger levels saturate.
int LevelIndex(std::uint64_t level) { return level > std::uint64_t(INT_MAX) ? INT_MAX : int(level); }

int StoredLevelIndex() { return LevelIndex(Models::PlayerData::Level()); }

// The pointer looks into the optional it is given, so that optional must outlive the send; callers
// pass a local they took out of the slot.
const EventParameters* ParametersOf(const std::optional<EventParameters>& parameters) {
  return parameters ? &*parameters : nullptr;
}

enum class LevelEvent { Start, Complete, Fail };

void SendLevelEvents(std::uint64_t level, LevelEvent event, std::optional<EventParameters>& extraSlot) {
  // Taken out first: a service that sets the next event's parameters while sending keeps them.
  const std::optional<EventParameters> extra = std::exchange(extraSlot, std::nullopt);
  const char* suffix = event == LevelEvent::Start ? "start" : event == LevelEvent::Complete ? "complete" : "fail";
  Utilities::ILog& log = LevelUtility::Logger();
  const std::string eventName = OndrelUtility::GetLevelEventName(level, suffix);
  if (auto* attribution = Ondrel::ServiceToSend<IAdjustAnalyticsService>(log, eventName)) {
    attribution->SendCustom(eventName, nullptr);
  }
  const std::string levelName = "level" + std::to_string(level);
  if (auto* firebase = Ondrel::ServiceToSend<IFirebaseAnalyticsService>(log, eventName)) {
    if (event == LevelEvent::Start) {
      firebase->SendLevelStart(levelName, ParametersOf(extra));
    } else {
      firebase->SendLevelEnd(levelName, event == LevelEvent::Complete, ParametersOf(extra));
    }
  }
  if (auto* corvane = Ondrel::ServiceToSend<ICorvaneAnalyticsService>(log, eventName)) {
    // The index comes from the stored level, not from the argument that names the other events:
    // with 7 stored and 5 passed, Firebase gets "level5" and this service gets 7. Calling LevelUp
    // before the complete event therefore raises this index by one.
    const int index = StoredLevelIndex();
    switch (event) {
      case LevelEvent::Start: corvane->SendLevelStart(index, std::nullopt, ParametersOf(extra)); break;
      case LevelEvent::Complete: corvane->SendLevelEnd(index, std::nullopt, ParametersOf(extra)); break;
      case LevelEvent::Fail: corvane->SendLevelFail(index, std::nullopt, ParametersOf(extra)); break;
    }
  }
}

void OnPauseChanged(bool init, bool paused) {
  if (init) return;
  LevelUtilityState& state = State();
  // The pause state is followed also while no level is timed, so that a pause left open when a
  // timer stopped is not taken for a pause of the next level; the measurement keeps only the part
  // after its start.
  if (paused) {
    state.pauseStart = LevelTimeStamp::Now();
    return;
  }
  state.pauseEnd = LevelTimeStamp::Now();
  if (!state.pauseStart) return;
  // After a stop the fresh measurement has no StartTime, so a pause that ends between levels is
  // dropped. One that began before the start is kept whole and clipped by Duration: with a pause
  // from 10 to 25, a start at 20 and a stop at 50, only 5 seconds are subtracted and the result is
  // 25.
  if (state.levelTimeStat && state.levelTimeStat->StartTime) {
    state.levelTimeStat->PauseIntervals.emplace_back(*state.pauseStart, *state.pauseEnd);
    Utilities::ILog& log = *state.logger;
    log.InfoFormat("Level had been paused for {0} seconds.",
                   state.pauseEnd->monotonicSeconds - state.pauseStart->monotonicSeconds);
  }
  // The finished pause is now in the list; left set, pauseStart would be taken by StopLevelTimer
  // for a pause still running and subtracted again.
  state.pauseStart.reset();
  state.pauseEnd.reset();
}

}  // namespace

Utilities::ILog& LevelUtility::Logger() { return *State().logger; }

std::shared_ptr<Models::GameConfig> LevelUtility::Config() {
  LevelUtilityState& state = State();
  // A failed load leaves the pointer empty, so the next call tries again.
  if (!state.config) state.config = Toskel::QVUtility::LoadConfig<Models::GameConfig>();
  return state.config;
}

const std::shared_ptr<LevelBase>& LevelUtility::CurrentLevel() { return State().currentLevel; }

void LevelUtility::LoadLevel(std::shared_ptr<LevelBase> levelBase, LevelCallback onLoaded, LevelCallback onLoading) {
  LevelUtilityState& state = State();
  if (state.currentLevel) {
    Logger().Error("Current Level is not unloaded!");
    return;
  }
  if (!levelBase) {
    Logger().Error("There is no level to load!");
    return;
  }
  // Must come before Load: a template level creates its object inside that call, and the object's
  // OnCreate finds the level to attach to through CurrentLevel. Set later, the object would not
  // attach and onLoaded would not run. A load that fails inside the call can also clear this again
  // through ForgetLevel.
  state.currentLevel = levelBase;
  levelBase->Load(std::move(onLoaded), std::move(onLoading));
}

void LevelUtility::UnloadCurrentLevel(LevelCallback onUnloaded, LevelCallback onUnloading) {
  // A template level without a live object reports inside Unload, and that report clears the
  // current level; this copy keeps the level alive until Unload returns.
  std::shared_ptr<LevelBase> level = State().currentLevel;
  if (!level) {
    Logger().Error("CurrentLevel is already null");
    return;
  }
  // Captured as a raw pointer and only compared, not dereferenced. A shared pointer here would
  // make the level own itself, since the callback is stored in its UnLoaded.
  LevelBase* unloading = level.get();
  level->Unload(
      [unloading, onUnloaded = std::move(onUnloaded)] {
        // A late report of an earlier level must not drop the one loaded since.
        if (State().currentLevel.get() == unloading) State().currentLevel.reset();
        if (onUnloaded) onUnloaded();
      },
      std::move(onUnloading));
}

// Compares by identity and runs no callback. Clearing the pointer may destroy the level, so a
// caller that goes on using it must hold its own shared pointer, as
// LevelBehaviourBase::OnDestroyed does.
void LevelUtility::ForgetLevel(const LevelBase& level) {
  LevelUtilityState& state = State();
  if (state.currentLevel.get() == &level) state.currentLevel.reset();
}

void LevelUtility::LevelUp(bool sendEvent, bool autoSave) {
  // The events below carry the raised level: with 4 stored, 5 is saved and sent.
  const std::uint64_t level = Models::PlayerData::Level() + 1;
  Models::PlayerData::SetLevel(level);
  Logger().InfoFormat("Level is now {0}", level);
  if (autoSave) Managers::PlayerDataManager::Save();
  // Taken out even when no event is sent, so parameters meant for this level-up do not turn up on
  // a later one.
  const std::optional<EventParameters> extra = std::exchange(State().levelUpExtra, std::nullopt);
  if (!sendEvent) return;
  const std::string eventName = OndrelUtility::GetLevelEventName(level, "up");
  if (auto* attribution = Ondrel::ServiceToSend<IAdjustAnalyticsService>(Logger(), eventName)) {
    attribution->SendCustom(eventName, nullptr);
  }
  if (auto* firebase = Ondrel::ServiceToSend<IFirebaseAnalyticsService>(Logger(), eventName)) {
    firebase->SendLevelUp(static_cast<std::int64_t>(level), ParametersOf(extra));
  }
  if (auto* corvane = Ondrel::ServiceToSend<ICorvaneAnalyticsService>(Logger(), eventName)) {
    corvane->SendLevelUp(LevelIndex(level), std::nullopt, ParametersOf(extra));
  }
}

void LevelUtility::SendLevelStartEvents(std::uint64_t level) {
  SendLevelEvents(level, LevelEvent::Start, State().levelStartExtra);
}
void LevelUtility::SendLevelCompleteEvents(std::uint64_t level) {
  SendLevelEvents(level, LevelEvent::Complete, State().levelCompleteExtra);
}
void LevelUtility::SendLevelFailEvents(std::uint64_t level) {
  SendLevelEvents(level, LevelEvent::Fail, State().levelFailExtra);
}

// These four hand out the slots themselves, so a game assigns through the reference. An event of
// that kind empties its slot even when no service is there to receive it.
std::optional<EventParameters>& LevelUtility::LevelUpExtraParameters() { return State().levelUpExtra; }
std::optional<EventParameters>& LevelUtility::LevelStartExtraParameters() { return State().levelStartExtra; }
std::optional<EventParameters>& LevelUtility::LevelCompleteExtraParameters() { return State().levelCompleteExtra; }
std::optional<EventParameters>& LevelUtility::LevelFailExtraParameters() { return State().levelFailExtra; }

void LevelUtility::StartLevelTimer() {
  LevelUtilityState& state = State();
  if (!state.timingInitialized) {
    state.timingInitialized = true;
    state.levelTimeStat = std::make_shared<LevelTimeStat>();
    state.pauseWatch = Toskel::Managers::PauseStateManager::Paused().Subscribe(
        [](bool init, const bool& paused) { OnPauseChanged(init, paused); });
  }
  // SetLevelTimeStat may have stored none since the first start.
  if (!state.levelTimeStat) state.levelTimeStat = std::make_shared<LevelTimeStat>();
  const LevelTimeStamp now = LevelTimeStamp::Now();
  // Only the start moves on a restart; older pauses stay in the list, and Duration ignores the
  // parts before the new start.
  state.levelTimeStat->StartTime = now;
  Logger().InfoFormat("Timer has started at {0}.", DateTimeUtility::InvariantGeneralText(now.utc));
}

double LevelUtility::StopLevelTimer() {
  LevelUtilityState& state = State();
  if (!state.timingInitialized) {
    Logger().Error("Timer has not been started.");
    return 0;
  }
  if (!state.levelTimeStat) state.levelTimeStat = std::make_shared<LevelTimeStat>();
  const LevelTimeStamp now = LevelTimeStamp::Now();
  // Set before Duration is asked, which gives 0 without an end. With a start at 100, a pause open
  // since 130 and a stop at 150, the result is 30.
  state.levelTimeStat->EndTime = now;
  // A pause still running now is time not played.
  const double duration = state.levelTimeStat->Duration(state.pauseStart);
  Logger().InfoFormat("Timer has stopped at {0}. Duration: {1}", DateTimeUtility::InvariantGeneralText(now.utc),
                      duration);
  // A new object rather than a cleared one, so whoever holds the pointer from GetLevelTimeStat
  // keeps the finished measurement. pauseStart stays as it is, because the pause may run on into
  // the next level.
  state.levelTimeStat = std::make_shared<LevelTimeStat>();
  return duration;
}

std::shared_ptr<LevelTimeStat> LevelUtility::GetLevelTimeStat() { return State().levelTimeStat; }
// None is accepted, and the next start or stop then creates a measurement. Storing one does not
// count as starting: StopLevelTimer still refuses until StartLevelTimer has run once.
void LevelUtility::SetLevelTimeStat(std::shared_ptr<GameUtilities::LevelTimeStat> levelTimeStat) {
  State().levelTimeStat = std::move(levelTimeStat);
}

}  // namespace QuillmoorGames::GameUtilities
