/*
 * Keeps two kinds of playback: sources handed in by callers, which are registered and share one
 * mute state, and two fixed sources for effects and level music. SetMuted writes the player record
 * first and then pushes the value to the registered sources, while Register reads the record for a
 * newcomer. The effect methods choose a clip and meet in PlayEffect. Neither PlayEffect nor
 * GameSounds registers its source, so muting reaches those two through their entries in
 * _audioSources.
 */
#include "game/foundation/services/AudioManager.h"

#include <algorithm>
#include <string>

#include "game/foundation/ListExtensions.h"
#include "game/foundation/PlayerData.h"
#include "platform/base/Log.h"

namespace Managers {
namespace {
// Destroyed, or on its way out at the end of this frame.
bool Gone(const engine::audio::SoundSource* source) {
  return !source || source->isDestroying() || source->sceneObject().isDestroying();
}
}  // namespace

void AudioManager::DeclareFields(engine::FieldList<AudioManager>& fields) {
  fields.Add("_audioSources", &AudioManager::_audioSources)
      .Add("_gameLevelSounds", &AudioManager::_gameLevelSounds)
      .Add("sound", &AudioManager::sound)
      .Add("_buttonAudios", &AudioManager::_buttonAudios)
      .Add("_explosionAudios", &AudioManager::_explosionAudios)
      .Add("_visionSFX", &AudioManager::_visionSFX)
      .Add("_bulletFlySFX", &AudioManager::_bulletFlySFX)
      .Add("_uiAudioSource", &AudioManager::_uiAudioSource)
      .Add("_gameSoundAudioSource", &AudioManager::_gameSoundAudioSource);
}

bool AudioManager::Muted() const { return !Models::PlayerData::SoundEnabled(); }

void AudioManager::SetMuted(bool value) {
  Models::PlayerData::SetSoundEnabled(!value);
  SetMuteStatus(value);
}

bool AudioManager::IsRegistered(const SoundSource* source) const {
  return std::any_of(_audioSources.begin(), _audioSources.end(),
                     [&](const engine::Ref<SoundSource>& entry) { return entry.get() == source; });
}

// The mute state comes from the stored setting, not from the last SetMuteStatus call. Registering
// the same source twice leaves one entry and doesn't touch its mute state.
void AudioManager::Register(SoundSource* source) {
  if (Gone(source) || IsRegistered(source)) return;
  source->setMute(!Models::PlayerData::SoundEnabled());
  _audioSources.emplace_back(source);
}

void AudioManager::Unregister(SoundSource* source) {
  if (!source) return;
  std::erase_if(_audioSources, [&](const engine::Ref<SoundSource>& entry) { return entry.get() == source; });
}

void AudioManager::SetMuteStatus(bool muted) {
  // Empty handles are erased here. A source still being destroyed has a live handle, so it stays
  // listed and the Gone test below passes over it.
  std::erase_if(_audioSources, [](const engine::Ref<SoundSource>& entry) { return !entry; });
  for (const engine::Ref<SoundSource>& entry : _audioSources) {
    if (!Gone(entry.get())) entry->setMute(muted);
  }
}

void AudioManager::Play(SoundSource* source) {
  if (Gone(source)) return;
  // Registering comes before playing so that a new source has its mute state before it sounds.
  Register(source);
  source->Play();
}

void AudioManager::Stop(SoundSource* source) {
  if (Gone(source)) return;
  Register(source);
  source->Stop();
}

void AudioManager::PlayEffect(std::shared_ptr<SoundClip> clip) {
  SoundSource* source = _uiAudioSource.get();
  if (!source || !clip) return;
  source->setClip(std::move(clip));
  source->Play();
}

std::shared_ptr<AudioManager::SoundClip> AudioManager::ClipAt(const std::vector<Clip>& clips, int index,
                                                              const char* operation) const {
  // The negative test comes first, so the cast never sees a negative index. With 3 clips, 0 to 2
  // pass and 3 is refused.
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
    engine::Log::Error({}, std::string("[AudioManager] ") + operation + ": no clip at index " +
                               std::to_string(index) + " of " + std::to_string(clips.size()));
    return nullptr;
  }
  return clips[static_cast<std::size_t>(index)].get();
}

void AudioManager::ButtonClick() {
  // This return keeps an empty list from reaching the random pick.
  if (_buttonAudios.empty()) {
    engine::Log::Error({}, "[AudioManager] ButtonClick: no click clips");
    return;
  }
  PlayEffect(Utilities::ListExtensions::Random(_buttonAudios).get());
}

void AudioManager::VisionSound() { PlayEffect(_visionSFX.get()); }

void AudioManager::BulletFlySound() { PlayEffect(_bulletFlySFX.get()); }

void AudioManager::ImpactShotSound(std::shared_ptr<SoundClip> clip) { PlayEffect(std::move(clip)); }

void AudioManager::ExplosionSound(int index) { PlayEffect(ClipAt(_explosionAudios, index, "ExplosionSound")); }

void AudioManager::GameSounds(int index) {
  // The index is stored before it is checked, so a bad one stays in sound and the overload without
  // arguments reports it again.
  sound = index;
  GameSounds();
}

void AudioManager::GameSounds() {
  std::shared_ptr<SoundClip> clip = ClipAt(_gameLevelSounds, sound, "GameSounds");
  SoundSource* source = _gameSoundAudioSource.get();
  // Both are checked before the source is touched, so a bad index leaves the current music
  // playing.
  if (!clip || !source) return;
  source->setClip(std::move(clip));
  source->Play();
}

}  // namespace Managers
