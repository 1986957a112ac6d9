/*
 * Turns a list of primitives into one composed effect and hands it to the vibrator service. The
 * level is checked before the composition is started, because the composition calls don't exist
 * below API level 30. Primitives are added in list order, which is the order they play in.
 */
#include "sdk/vibration/android/VibrationEffectComposition.h"

#include "sdk/vibration/android/CommonClasses.h"

namespace QuillmoorGames::VibrationModule::Android {

bool VibrationEffectComposition::VibrateComposite(const std::vector<CompositeVibration>& compositeVibrations) {
  if (!CommonClasses::SupportVibrationCompositionEffect()) return false;
  os::VibrationComposition composition = os::VibrationComposition::startComposition();
  for (const CompositeVibration& element : compositeVibrations) {
    const int primitive = static_cast<int>(element.PrimitiveID);
    // Only the call with a scale has room for a delay: a scale of 0.75 with delay 20 passes both,
    // while a delay of 40 alone falls to the last branch and is lost.
    if (element.scale && element.delay) composition.addPrimitive(primitive, *element.scale, *element.delay);
    else if (element.scale) composition.addPrimitive(primitive, *element.scale);
    else composition.addPrimitive(primitive);
  }
  const os::VibrationEffect effect = composition.compose();
  CommonClasses::VibrationEffectClass();  // the composed effect is taken as the effect class
  CommonClasses::VibratorService().vibrate(effect);
  return true;
}

}  // namespace QuillmoorGames::VibrationModule::Android
