/*
 * Binds the JSON names of the vibration settings to their members, so that loading and saving go
 * through one table of fields. VibratorConfig's preset table holds lists of VibrationSequence,
 * whose own declaration supplies the names used inside those lists.
 */
#include "sdk/vibration/VibratorConfig.h"

#include <limits>

namespace QuillmoorGames::VibrationModule {

void VibrationSequence::DeclareFields(engine::FieldList<VibrationSequence>& fields) {
  // A negative pause would play an element before the one ahead of it.
  fields.Add("VibrationType", &VibrationSequence::VibrationType)
      .Add("Delay", &VibrationSequence::Delay, engine::Range{0, 60});
}

// DefaultVibrationDuration is a 64-bit member, but its range ends at 2147483647, the largest
// 32-bit value, which a double holds exactly, so the bound isn't rounded.
void VibratorConfig::DeclareFields(engine::FieldList<VibratorConfig>& fields) {
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled)
      .Add("IOSImpactFeedbacks", &VibratorConfig::IOSImpactFeedbacks)
      .Add("IOSNotificationFeedbacks", &VibratorConfig::IOSNotificationFeedbacks)
      .Add("AndroidVibrationPresetFallbacks", &VibratorConfig::AndroidVibrationPresetFallbacks)
      .Add("AndroidVibrationEffectFallbacks", &VibratorConfig::AndroidVibrationEffectFallbacks)
      .Add("AndroidHapticFeedbackFallbacks", &VibratorConfig::AndroidHapticFeedbackFallbacks)
      .Add("DefaultVibrationDuration", &VibratorConfig::DefaultVibrationDuration,
           engine::Range{0, static_cast<double>(std::numeric_limits<std::int32_t>::max())});
}

}  // namespace QuillmoorGames::VibrationModule
