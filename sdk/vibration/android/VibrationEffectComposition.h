#pragma once
// Composed vibrations on Android (API level 30 on): primitives with an optional scale and delay.
// Main thread.

#include <optional>
#include <vector>

#include "sdk/vibration/VibrationTypes.h"

namespace QuillmoorGames::VibrationModule::Android {

struct CompositeVibration {
  VibrationEffectCompositionConstants PrimitiveID = VibrationEffectCompositionConstants::PRIMITIVE_CLICK;
  std::optional<float> scale;
  std::optional<int> delay;  // milliseconds; taken only with a scale
};

class VibrationEffectComposition {
 public:
  // Nothing below API level 30 (false); otherwise the composition plays on the vibrator service.
  static bool VibrateComposite(const std::vector<CompositeVibration>& compositeVibrations);
};

}  // namespace QuillmoorGames::VibrationModule::Android
