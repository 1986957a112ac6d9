/*
 * Connects scene objects to sound, haptics and a random picture. ButtonAudio subscribes to its
 * button when created, and each click then goes through Clicked; the other two widgets find their
 * component on their own object when they start or are created. A missing component turns the
 * action into a no-op.
 */
#include "game/ui/widgets/ButtonAudio.h"

#include "game/foundation/services/AudioManager.h"
#include "game/foundation/services/VibrationManager.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/ui/Graphic.h"

void ButtonAudio::DeclareFields(engine::FieldList<ButtonAudio>& fields) {
  fields.Add("_button", &ButtonAudio::_button).Add("visionButton", &ButtonAudio::visionButton);
}

void ButtonAudio::OnCreate() {
  // A button assigned in the scene wins; the lookup only fills an empty reference.
  if (!_button) _button = sceneObject().FindComponent<engine::ui::Button>();
  if (engine::ui::Button* button = _button.get()) clicked_ = button->onClick.AddListener([this] { Clicked(); });
}

void ButtonAudio::Clicked() {
  // Comes before the audio check, so a click is still felt when there is no AudioManager.
  Managers::VibrationManager::Vibrate(os::HapticPattern::Selection);
  Managers::AudioManager* audio = Managers::AudioManager::Instance();
  if (!audio) return;
  if (visionButton) {
    audio->VisionSound();
  } else {
    audio->ButtonClick();
  }
}

void MusicSettings::OnStart() {
  audioData = sceneObject().FindComponent<engine::audio::SoundSource>();
  PlayMusic();
}

void MusicSettings::PlayMusic() {
  if (engine::audio::SoundSource* source = audioData.get()) source->Play();
}

void MusicSettings::StopMusic() {
  if (engine::audio::SoundSource* source = audioData.get()) source->Stop();
}

void SlideLoadingControl::DeclareFields(engine::FieldList<SlideLoadingControl>& fields) {
  fields.Add("slideImgs", &SlideLoadingControl::slideImgs);
}

void SlideLoadingControl::OnCreate() {
  // Also guarantees that the random range below isn't empty.
  if (slideImgs.empty()) return;
  engine::ui::Image* image = sceneObject().FindComponent<engine::ui::Image>();
  if (!image) return;
  const int index = engine::RandomNumbers::Get().IntBetween(0, static_cast<int>(slideImgs.size()));
  image->setSprite(slideImgs[static_cast<std::size_t>(index)]);
}
