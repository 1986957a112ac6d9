/*
 * Turns a requested effect, preset or sequence into calls on the phone, choosing by operating
 * system and by the tables in VibratorConfig. Presets on Android become sequences, and a sequence
 * plays each element through Vibrate, so single effects and timed ones share the same fallback
 * steps. The cached enabled flag is checked at each of these entry points. The debug page at the
 * end reaches the public calls, and for some buttons the Android layer directly.
 */
#include "sdk/vibration/Vibrator.h"

#include <string>

#include "platform/async/Task.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/vibration/android/HapticFeedback.h"
#include "sdk/vibration/android/VibrationEffect.h"
#include "sdk/vibration/ios/TapticEngine.h"

namespace QuillmoorGames::VibrationModule {
namespace {

// Returns the first name listed for the value, or its number when the table has none:
// HapticFeedbackConstants 3 gives "KEYBOARD_PRESS", while 5 gives "5".
template <class Enum>
std::string Name(Enum value) {
  for (const auto& [named, name] : engine::EnumNames<Enum>::values) {
    if (named == value) return std::string(name);
  }
  return std::to_string(static_cast<int>(value));
}

// The entry of `key` in an edited table, or none with a Warn.
template <class Map, class Key>
const typename Map::mapped_type* Lookup(const Map& table, Key key, const char* tableName) {
  auto found = table.find(key);
  // The pointer leads into the table itself, so the caller must hold its config for as long as it
  // uses the result.
  if (found != table.end()) return &found->second;
  Vibrator::Instance().Logger().Warn(std::string(tableName) + " has no entry for " + Name(key) + "; nothing plays");
  return nullptr;
}

// The sequence is taken by value because the coroutine goes on after its caller has returned.
engine::Task<void> PlaySequence(std::vector<VibrationSequence> sequence, engine::CancellationToken stop) {
  const double start = engine::Time::realSecondsSinceStart();
  double due = 0;
  for (const VibrationSequence& element : sequence) {
    due += element.Delay;
    // Each wait is measured from the start, so a late wake-up does not push back the rest. With
    // delays 0.5 and 0.5, waking at 0.6 leaves 1.0 - 0.6 = 0.4 to wait. An element already due
    // plays without a pause.
    const double remaining = due - (engine::Time::realSecondsSinceStart() - start);
    if (remaining > 0) {
      auto wait = engine::Delay(remaining, stop);
      co_await wait;
    }
    // A cancelled wait resumes here too, and this check keeps its element from playing.
    if (stop.isCancellationRequested()) co_return;
    // Vibrate checks Enabled again, so switching off midway silences the remaining elements while
    // the timing runs on.
    Vibrator::Vibrate(element.VibrationType);
  }
}

}  // namespace

bool Vibrator::Enabled() {
  Vibrator& module = Instance();
  if (!module.enabled_) {
    std::shared_ptr<VibratorConfig> config = Config();
    // Missing settings are remembered as false, so settings that turn up later have no effect
    // unless SetEnabled is called.
    module.enabled_ = config && config->Enabled;
  }
  return *module.enabled_;
}

// A write before the first read fills the flag, and the settings' value is then never consulted.
void Vibrator::SetEnabled(bool enabled) { Instance().enabled_ = enabled; }

void Vibrator::Initialize(SetResult setResult) { setResult(Toskel::InitializationResult::Initialized); }

bool Vibrator::CanVibrate() {
  if (os::Phone::Current().operatingSystem() != os::OperatingSystem::Android) return false;
  return Android::VibrationEffect::CanVibrate();
}

void Vibrator::Vibrate(VibrationType type) {
  if (!Enabled()) return;
  std::shared_ptr<VibratorConfig> config = Config();
  switch (os::Phone::Current().operatingSystem()) {
    case os::OperatingSystem::Ios:
      // Config can still be null here, because SetEnabled(true) allows vibration without any
      // settings.
      if (!config) return;
      if (const ImpactFeedback* feedback = Lookup(config->IOSImpactFeedbacks, type, "IOSImpactFeedbacks")) {
        iOS::TapticEngine::Impact(*feedback);
      }
      return;
    case os::OperatingSystem::Android: {
      if (!config) return;
      const VibrationEffectConstants* effect =
          Lookup(config->AndroidVibrationEffectFallbacks, type, "AndroidVibrationEffectFallbacks");
      if (!effect) return;
      // Each Android step runs only when the one before it reports that it did not play:
      // predefined effect, then haptic feedback, then one-shot.
      if (Android::VibrationEffect::VibratePredefined(*effect)) return;
      // This table is keyed by the effect just found, not by the type, so two types mapped to one
      // effect share their feedback.
      const HapticFeedbackConstants* feedback =
          Lookup(config->AndroidHapticFeedbackFallbacks, *effect, "AndroidHapticFeedbackFallbacks");
      if (!feedback) return;
      if (!Android::HapticFeedback::Feedback(*feedback)) {
        Android::VibrationEffect::VibrateOneShot(config->DefaultVibrationDuration,
                                                 Android::VibrationEffect::DEFAULT_AMPLITUDE);
      }
      return;
    }
    case os::OperatingSystem::Other:
      Instance().logger_->Debug("Vibrated: " + Name(type));
      return;
  }
}

void Vibrator::VibratePreset(VibrationPreset preset) {
  if (!Enabled()) return;
  std::shared_ptr<VibratorConfig> config = Config();
  switch (os::Phone::Current().operatingSystem()) {
    case os::OperatingSystem::Ios:
      if (!config) return;
      if (const NotificationFeedback* feedback =
              Lookup(config->IOSNotificationFeedbacks, preset, "IOSNotificationFeedbacks")) {
        iOS::TapticEngine::Notify(*feedback);
      }
      return;
    case os::OperatingSystem::Android:
      if (!config) return;
      if (const auto* sequence =
              Lookup(config->AndroidVibrationPresetFallbacks, preset, "AndroidVibrationPresetFallbacks")) {
        // The call receives a copy of the table's sequence, so playback does not depend on the
        // config staying alive.
        VibrateSequence(*sequence);
      }
      return;
    case os::OperatingSystem::Other:
      Instance().logger_->Debug("Vibration preset: " + Name(preset));
      return;
  }
}

void Vibrator::VibrateSequence(std::vector<VibrationSequence> sequence) {
  if (!Enabled()) return;
  // After the app quit there is no CoroutineManager, and nothing to play the sequence on.
  Toskel::Managers::CoroutineManager* manager = Toskel::Managers::CoroutineManager::Instance();
  if (!manager) return;
  // The token ties playback to the manager: destroying it cancels the pending wait and ends the
  // sequence.
  PlaySequence(std::move(sequence), manager->destroyCancellationToken());
}

void VibratorDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  AddRequiredView("CanVibrate", [] { return Vibrator::CanVibrate(); }, nullptr, kLowest + 5);
}

void VibratorDebugger::InitializeOptionalParameters() {
  // Priorities run in separate bands: types take 1 to 6, presets 10 to 12, effects 20 to 23 and
  // haptic feedbacks 30 to 41. A longer list must not run into the next band.
  int priority = 1;
  for (VibrationType type : {VibrationType::Soft, VibrationType::Selection, VibrationType::Light, VibrationType::Medium,
                             VibrationType::Rigid, VibrationType::Heavy}) {
    AddOptionalButton("Vibrate" + Name(type), [type] { Vibrator::Vibrate(type); }, priority++);
  }
  priority = 10;
  for (VibrationPreset preset : {VibrationPreset::Success, VibrationPreset::Warning, VibrationPreset::Error}) {
    AddOptionalButton("VibratePreset" + Name(preset), [preset] { Vibrator::VibratePreset(preset); }, priority++);
  }
  priority = 20;
  for (VibrationEffectConstants effect :
       {VibrationEffectConstants::EFFECT_CLICK, VibrationEffectConstants::EFFECT_TICK,
        VibrationEffectConstants::EFFECT_HEAVY_CLICK, VibrationEffectConstants::EFFECT_DOUBLE_CLICK}) {
    // This button skips the Enabled check and the settings' tables, so it tries the bare effect
    // with no fallback.
    AddOptionalButton(Name(effect), [effect] { Android::VibrationEffect::VibratePredefined(effect); }, priority++);
  }
  using H = HapticFeedbackConstants;
  // Labels are written out because Name would label KEYBOARD_TAP as KEYBOARD_PRESS, its equal in
  // value.
  const std::pair<const char*, H> feedbacks[] = {
      {"HF_LONG_PRESS", H::LONG_PRESS},         {"HF_VIRTUAL_KEY", H::VIRTUAL_KEY},
      {"HF_CONTEXT_CLICK", H::CONTEXT_CLICK},   {"HF_KEYBOARD_TAP", H::KEYBOARD_TAP},
      {"HF_CLOCK_TICK", H::CLOCK_TICK},         {"HF_KEYBOARD_RELEASE", H::KEYBOARD_RELEASE},
      {"HF_TEXT_HANDLE_MOVE", H::TEXT_HANDLE_MOVE}, {"HF_GESTURE_START", H::GESTURE_START},
      {"HF_GESTURE_END", H::GESTURE_END},       {"HF_CONFIRM", H::CONFIRM},
      {"HF_REJECT", H::REJECT},                 {"HF_VIRTUAL_KEY_RELEASE", H::VIRTUAL_KEY_RELEASE}};
  priority = 30;
  for (const auto& [name, key] : feedbacks) {
    AddOptionalButton(name, [key] { Android::HapticFeedback::Feedback(key); }, priority++);
  }
}

}  // namespace QuillmoorGames::VibrationModule
