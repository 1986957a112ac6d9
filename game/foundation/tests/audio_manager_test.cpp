/*
 * Drives AudioManager and VibrationManager against a running engine and checks what reaches the
 * sound sources and the phone's haptics. Sources are built on scene objects, handed to the
 * manager, and then read back for mute state, clip and playback. PlayerData holds the settings
 * both managers obey, so the tests that depend on one write it before the manager acts. Each test,
 * and each pass of a loop over settings, creates its own engine first, because the expected
 * registry sizes and haptic lists count from empty.
 */
#include "game/foundation/services/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/VibrationManager.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Phone.h"

namespace {

using engine::SceneObject;
using engine::audio::SoundClip;
using engine::audio::SoundSource;
using Managers::AudioManager;
using Models::PlayerData;

// Gives each source a scene object of its own, so a test can destroy one source through its object
// and leave the others alone.
SoundSource* MakeSource(const std::string& name) { return SceneObject::Create(name).AddComponent<SoundSource>(); }

// The name is what the tests read back to tell which clip a source was given; the length of 5 just
// has to outlast the checks.
AudioManager::Clip MakeClip(const std::string& name) {
  return AudioManager::Clip(std::make_shared<SoundClip>(5.0f, name));
}

// Sound on or off at the start × the source registered before or after the player flips the
// setting × another registered source destroyed in between; then the pause silences everything
// and restores what the setting says.
TEST(AudioManagerTest, MutePropagatesToLiveSourcesWhenEverTheyRegistered) {
  // Eight combinations in all, each with a new engine, so sources registered in one do not count
  // in the next.
  for (bool soundOnAtStart : {true, false}) {
    for (bool registerBefore : {true, false}) {
      for (bool destroyOther : {true, false}) {
        SCOPED_TRACE("sound " + std::string(soundOnAtStart ? "on" : "off") + ", registered " +
                     (registerBefore ? "before" : "after") + (destroyOther ? ", other destroyed" : ""));
        engine::Engine engine;
        PlayerData::SetSoundEnabled(soundOnAtStart);
        AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        SoundSource* source = MakeSource("Source");
        SoundSource* other = MakeSource("Other");
        audio->Register(other);
        EXPECT_EQ(other->mute(), !soundOnAtStart) << "a new source takes the setting at once";
        if (registerBefore) audio->Register(source);
        if (destroyOther) {
          // A frame follows the Destroy so that the object is really gone before the setting
          // flips; the manager then has to cope with a registered source that no longer exists.
          SceneObject::Destroy(other->sceneObject());
          engine.RunFrame(1.0 / 60);
        }

        // The argument is the muted state, the reverse of the sound setting: with sound on at the
        // start this passes true, so the setting becomes off and Muted() becomes true.
        audio->SetMuted(soundOnAtStart);  // the player flips the setting
        const bool soundOn = !soundOnAtStart;
        EXPECT_EQ(PlayerData::SoundEnabled(), soundOn);
        EXPECT_EQ(audio->Muted(), !soundOn);
        // A source registered after the flip has missed the broadcast, so it can only be right if
        // Register applies the current setting.
        if (!registerBefore) audio->Register(source);
        EXPECT_EQ(source->mute(), !soundOn);
        if (!destroyOther) {
          EXPECT_EQ(other->mute(), !soundOn);
        }
        EXPECT_EQ(audio->_audioSources.size(), destroyOther ? 1u : 2u) << "destroyed sources leave the registry";

        audio->SetMuteStatus(true);  // the pause
        EXPECT_TRUE(source->mute());
        EXPECT_EQ(PlayerData::SoundEnabled(), soundOn) << "the pause writes no setting";
        // Resuming passes the stored setting rather than plain false, so a player who had turned
        // the sound off stays muted after the pause.
        audio->SetMuteStatus(!PlayerData::SoundEnabled());  // the resume
        EXPECT_EQ(source->mute(), !soundOn);
        if (!destroyOther) {
          EXPECT_EQ(other->mute(), !soundOn);
        }
      }
    }
  }
}

TEST(AudioManagerTest, RegistryIgnoresDoublesAndDestroyedSourcesAndPlaySkipsThem) {
  engine::Engine engine;
  AudioManager* audio = AudioManager::Instance();
  SoundSource* music = MakeSource("Music");
  music->setClip(std::make_shared<SoundClip>(3.0f, "Theme"));
  audio->Play(music);
  audio->Register(music);
  EXPECT_EQ(audio->_audioSources.size(), 1u) << "Play registers; a second registration does nothing";
  EXPECT_TRUE(music->isPlaying());
  audio->Stop(music);
  EXPECT_FALSE(music->isPlaying());

  SoundSource* dying = MakeSource("Dying");
  dying->setClip(std::make_shared<SoundClip>(3.0f, "Hum"));
  // No frame runs between this Destroy and the calls below, unlike in the test above, so the
  // manager must reject the source without waiting for the next frame.
  SceneObject::Destroy(dying->sceneObject());
  audio->Register(dying);
  audio->Play(dying);
  EXPECT_EQ(audio->_audioSources.size(), 1u) << "a destroyed source is never registered";
  EXPECT_FALSE(dying->isPlaying());

  audio->Unregister(music);
  EXPECT_TRUE(audio->_audioSources.empty());
}

TEST(AudioManagerTest, EffectsShareTheInterfaceSourceAndBadIndicesAreErrors) {
  engine::Engine engine;
  AudioManager* audio = AudioManager::Instance();
  SoundSource* ui = MakeSource("UI");
  SoundSource* music = MakeSource("Music");
  // Effects and level sounds use separate sources, which lets the checks below show that an effect
  // never replaces the level clip.
  audio->_uiAudioSource = ui;
  audio->_gameSoundAudioSource = music;
  audio->_explosionAudios = {MakeClip("Blast")};
  audio->_gameLevelSounds = {MakeClip("Level0"), MakeClip("Level1")};
  audio->_visionSFX = MakeClip("Vision");
  audio->_bulletFlySFX = MakeClip("Whoosh");

  audio->VisionSound();
  EXPECT_EQ(ui->clip()->name(), "Vision");
  audio->ExplosionSound(0);
  EXPECT_EQ(ui->clip()->name(), "Blast") << "a new effect takes the one interface source";
  EXPECT_TRUE(ui->isPlaying());
  audio->BulletFlySound();
  EXPECT_EQ(ui->clip()->name(), "Whoosh");
  audio->ImpactShotSound(std::make_shared<SoundClip>(1.0f, "Impact"));
  EXPECT_EQ(ui->clip()->name(), "Impact");

  audio->GameSounds(1);
  EXPECT_EQ(audio->sound, 1);
  EXPECT_EQ(music->clip()->name(), "Level1");
  // Stopped first, so that isPlaying() can be true again only through the call without an
  // argument.
  music->Stop();
  audio->GameSounds();
  EXPECT_TRUE(music->isPlaying()) << "the stored level clip plays again";

  engine::LogCapture capture;
  audio->ExplosionSound(1);
  audio->ExplosionSound(-1);
  // Two level clips make 2 the first bad index. The bare GameSounds() that follows fails as well,
  // although it played at index 1 before, because the rejected 2 is now the stored index.
  audio->GameSounds(2);
  audio->GameSounds();
  audio->ButtonClick();  // no click clips
  EXPECT_EQ(capture.Count(engine::LogType::Error), 5u);
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[AudioManager] ExplosionSound: no clip at index 1 of 1"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[AudioManager] ButtonClick: no click clips"));
  EXPECT_EQ(ui->clip()->name(), "Impact") << "nothing else played";
  EXPECT_EQ(music->clip()->name(), "Level1");

  // With a single clip in the list the result is the same whichever one ButtonClick picks.
  audio->_buttonAudios = {MakeClip("Click")};
  audio->ButtonClick();
  EXPECT_EQ(ui->clip()->name(), "Click");
}

TEST(VibrationManagerTest, EveryKindPlaysOnlyWhileVibrationIsOn) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "vibration on" : "vibration off");
    engine::Engine engine;
    PlayerData::SetVibrationEnabled(enabled);
    std::vector<std::string> all;
    // Walks the patterns by number, 0 to 7; a pattern numbered 8 would be covered only once this
    // bound is raised.
    for (int kind = 0; kind <= 7; ++kind) {
      const auto pattern = static_cast<os::HapticPattern>(kind);
      all.emplace_back(os::ToString(pattern));
      Managers::VibrationManager::Vibrate(pattern);
    }
    std::vector<std::string> felt;
    for (const os::HapticEvent& event : os::Phone::Current().haptics()) felt.push_back(event.what);
    // Compares whole lists, so a missing, repeated or reordered haptic fails too.
    EXPECT_EQ(felt, enabled ? all : std::vector<std::string>{});
  }
}

}  // namespace
