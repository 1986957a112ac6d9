#pragma once
// VibratorConfig: the settings of the vibration module, loaded from "Config/VibratorConfig": whether
// vibration is on, and how each effect the game asks for maps to what the platform can play (the
// iOS feedbacks, the Android preset sequences, predefined effects and haptic-feedback fallbacks)
// with the default one-shot length. The module needs no network; no field is remotely configurable.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/vibration/VibrationTypes.h"
#include "sdk/vibration/detail/EnumKeyedMap.h"

namespace QuillmoorGames::VibrationModule {

// One element of a timed sequence: the pause before it, then the effect.
struct VibrationSequence {
  ::QuillmoorGames::VibrationModule::VibrationType VibrationType = ::QuillmoorGames::VibrationModule::VibrationType::Soft;
  float Delay = 0;  // seconds

  friend bool operator==(const VibrationSequence&, const VibrationSequence&) = default;
  static void DeclareFields(engine::FieldList<VibrationSequence>& fields);
};

class VibratorConfig : public Toskel::ModuleConfig {
 public:
  std::map<VibrationType, ImpactFeedback> IOSImpactFeedbacks = {
      {VibrationType::Soft, ImpactFeedback::Soft},   {VibrationType::Selection, ImpactFeedback::Selection},
      {VibrationType::Light, ImpactFeedback::Light}, {VibrationType::Medium, ImpactFeedback::Medium},
      {VibrationType::Rigid, ImpactFeedback::Rigid}, {VibrationType::Heavy, ImpactFeedback::Heavy}};
  std::map<VibrationPreset, NotificationFeedback> IOSNotificationFeedbacks = {
      {VibrationPreset::Warning, NotificationFeedback::Warning},
      {VibrationPreset::Error, NotificationFeedback::Error},
      {VibrationPreset::Success, NotificationFeedback::Success}};
  std::map<VibrationPreset, std::vector<VibrationSequence>> AndroidVibrationPresetFallbacks = {
      {VibrationPreset::Success, {{VibrationType::Light, 0}, {VibrationType::Heavy, 0.15f}}},
      {VibrationPreset::Warning, {{VibrationType::Heavy, 0}, {VibrationType::Light, 0.15f}}},
      {VibrationPreset::Error, {{VibrationType::Heavy, 0}, {VibrationType::Heavy, 0.15f}, {VibrationType::Heavy, 0.15f}}}};
  std::map<VibrationType, VibrationEffectConstants> AndroidVibrationEffectFallbacks = {
      {VibrationType::Soft, VibrationEffectConstants::EFFECT_TICK},
      {VibrationType::Selection, VibrationEffectConstants::EFFECT_TICK},
      {VibrationType::Light, VibrationEffectConstants::EFFECT_TICK},
      {VibrationType::Medium, VibrationEffectConstants::EFFECT_CLICK},
      {VibrationType::Rigid, VibrationEffectConstants::EFFECT_HEAVY_CLICK},
      {VibrationType::Heavy, VibrationEffectConstants::EFFECT_HEAVY_CLICK}};
  std::map<VibrationEffectConstants, HapticFeedbackConstants> AndroidHapticFeedbackFallbacks = {
      {VibrationEffectConstants::EFFECT_TICK, HapticFeedbackConstants::LONG_PRESS},
      {VibrationEffectConstants::EFFECT_DOUBLE_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
      {VibrationEffectConstants::EFFECT_CLICK, HapticFeedbackConstants::VIRTUAL_KEY},
      {VibrationEffectConstants::EFFECT_HEAVY_CLICK, HapticFeedbackConstants::VIRTUAL_KEY}};
  // Milliseconds of a one-shot vibration.
  std::int64_t DefaultVibrationDuration = 150;

  static void DeclareFields(engine::FieldList<VibratorConfig>& fields);
};

}  // namespace QuillmoorGames::VibrationModule
