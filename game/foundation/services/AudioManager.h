#pragma once
// Managers::AudioManager: the registry of the scene's sound sources, so that one mute setting
// reaches all of them, and the game's interface, level and effect sounds.
//
//   Managers::AudioManager* audio = Managers::AudioManager::Instance();
//   audio->Register(source);           // muted at once when sound is off
//   audio->SetMuted(true);             // stores the setting and mutes every live source
//   audio->SetMuteStatus(true);        // the pause: silences everything, the setting stays
//   audio->ButtonClick();
//
// Every short effect (clicks, the vision switch, explosions, impacts, the bullet's flight) plays on
// the one interface source, so a new effect cuts off the one playing; level music plays on the
// music source. Sources are held by handle: one destroyed meanwhile is skipped by Play, Stop and
// SetMuteStatus and leaves the registry at the next SetMuteStatus. An index outside the clip lists,
// or a click with no click clips, is an Error line and plays nothing. Main thread only.

#include <memory>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/audio/Sound.h"
#include "platform/engine/BuiltinResources.h"

namespace Managers {

class AudioManager : public Utilities::SingletonBehaviour<AudioManager> {
 public:
  using SoundSource = engine::audio::SoundSource;
  using SoundClip = engine::audio::SoundClip;
  using Clip = engine::AssetRef<SoundClip>;

  static void DeclareFields(engine::FieldList<AudioManager>& fields);

  // True exactly when the player record's SoundEnabled is false.
  bool Muted() const;
  // Stores SoundEnabled = !value, then SetMuteStatus(value).
  void SetMuted(bool value);
  // The same as SetMuted.
  void MuteStatusChanged(bool value) { SetMuted(value); }

  // Adds a live source not yet registered, muted as the setting says; anything else does nothing.
  void Register(SoundSource* source);
  void Unregister(SoundSource* source);
  // Drops the destroyed sources, then mutes or unmutes every registered one. Writes no setting.
  void SetMuteStatus(bool muted);
  // Register the source when needed, then play or stop it.
  void Play(SoundSource* source);
  void Stop(SoundSource* source);

  // A random click clip on the interface source.
  void ButtonClick();
  void VisionSound();
  void BulletFlySound();
  void ImpactShotSound(std::shared_ptr<SoundClip> clip);
  // _explosionAudios[index] on the interface source.
  void ExplosionSound(int index);
  // Stores sound = index and plays _gameLevelSounds[index] on the music source.
  void GameSounds(int index);
  // Plays _gameLevelSounds[sound] again.
  void GameSounds();

  std::vector<engine::Ref<SoundSource>> _audioSources;
  std::vector<Clip> _gameLevelSounds;
  int sound = 0;
  std::vector<Clip> _buttonAudios;
  std::vector<Clip> _explosionAudios;
  Clip _visionSFX;
  Clip _bulletFlySFX;
  engine::Ref<SoundSource> _uiAudioSource;
  engine::Ref<SoundSource> _gameSoundAudioSource;

 private:
  bool IsRegistered(const SoundSource* source) const;
  void PlayEffect(std::shared_ptr<SoundClip> clip);
  // The clip at `index`, or none with an Error naming `operation`.
  std::shared_ptr<SoundClip> ClipAt(const std::vector<Clip>& clips, int index, const char* operation) const;
};

}  // namespace Managers
