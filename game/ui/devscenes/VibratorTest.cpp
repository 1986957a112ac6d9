/*
 * Plays one vibration per button and shows once whether the device can vibrate. All the work is
 * done at start: the module is set up, the clicks are wired, and the toggle is filled in last.
 */
#include "game/ui/devscenes/VibratorTest.h"

#include "game/ui/devscenes/detail/ButtonWiring.h"
#include "sdk/vibration/Vibrator.h"

namespace {

using QuillmoorGames::VibrationModule::VibrationPreset;
using QuillmoorGames::VibrationModule::VibrationType;
using QuillmoorGames::VibrationModule::Vibrator;
using DevScenes::detail::OnClick;

}  // namespace

// The quoted names are the keys under which a scene stores these references, so renaming one
// breaks the link to scenes already saved.
void VibratorTest::DeclareFields(engine::FieldList<VibratorTest>& fields) {
  fields.Add("SuccessPresetButton", &VibratorTest::SuccessPresetButton)
      .Add("WarningPresetButton", &VibratorTest::WarningPresetButton)
      .Add("ErrorPresetButton", &VibratorTest::ErrorPresetButton)
      .Add("SoftButton", &VibratorTest::SoftButton)
      .Add("SelectionButton", &VibratorTest::SelectionButton)
      .Add("LightButton", &VibratorTest::LightButton)
      .Add("MediumButton", &VibratorTest::MediumButton)
      .Add("RigidButton", &VibratorTest::RigidButton)
      .Add("HeavyButton", &VibratorTest::HeavyButton)
      .Add("CanVibrate", &VibratorTest::CanVibrate);
}

void VibratorTest::OnStart() {
  // Comes first, so the module is set up before the toggle asks it anything and before a click can
  // reach it.
  Vibrator::Instance().Initialize();
  OnClick(clicks_, SuccessPresetButton, [] { Vibrator::VibratePreset(VibrationPreset::Success); });
  OnClick(clicks_, WarningPresetButton, [] { Vibrator::VibratePreset(VibrationPreset::Warning); });
  OnClick(clicks_, ErrorPresetButton, [] { Vibrator::VibratePreset(VibrationPreset::Error); });
  OnClick(clicks_, SoftButton, [] { Vibrator::Vibrate(VibrationType::Soft); });
  OnClick(clicks_, SelectionButton, [] { Vibrator::Vibrate(VibrationType::Selection); });
  OnClick(clicks_, LightButton, [] { Vibrator::Vibrate(VibrationType::Light); });
  OnClick(clicks_, MediumButton, [] { Vibrator::Vibrate(VibrationType::Medium); });
  OnClick(clicks_, RigidButton, [] { Vibrator::Vibrate(VibrationType::Rigid); });
  OnClick(clicks_, HeavyButton, [] { Vibrator::Vibrate(VibrationType::Heavy); });
  // Read once at start, so a later change in the module does not reach the toggle. The panel
  // listens to no change of it either: flipping it by hand switches nothing here.
  if (engine::ui::Toggle* toggle = CanVibrate.get()) toggle->setIsOn(Vibrator::CanVibrate());
}
