#pragma once
// Sound as state: clips, sources that play them, and the listener. No sound device is needed:
// playing is state and a Debug line on the engine log (tag "Audio"); a window front end may make
// it heard.
//
//   auto* source = rifle.AddComponent<engine::audio::SoundSource>();
//   source->setClip(engine::BuiltinResources::Load<engine::audio::SoundClip>("Sounds/Zoom"));
//   source->Play();                        // starts the clip from its beginning
//   source->PlayOnce(shellClip, 0.8f);     // plays over whatever is playing
//   engine::audio::SoundListener::setPaused(true);   // every source holds where it is
//
// Time. Sound runs on real time, not on game time: the time scale neither slows nor stops it
// (slowed sound is asked for with the pitch). A clip lasts its length divided by the pitch's size
// (a pitch of 0 holds it); a source's clip then stops unless it loops, and each one-shot ends on its
// own. Nothing moves on while the source is paused or the listener's pause is on. A source stops
// when it is disabled or its object deactivated; with playWhenEnabled it plays its clip each time
// it is enabled.
//
// A clip is an asset with a length in seconds:  content/Resources/Sounds/Zoom.json: { "length": 2.1 }
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::audio {

class SoundClip : public SettingsAsset {
 public:
  SoundClip() = default;
  explicit SoundClip(float length, std::string name = {}) : length_(length < 0 ? 0 : length), name_(std::move(name)) {}

  // Seconds at pitch 1.
  float length() const { return length_; }
  // Its own name, else its resource's.
  std::string name() const { return name_.empty() ? Asset::name() : name_; }

  static void DeclareFields(FieldList<SoundClip>& fields);

 private:
  float length_ = 0;
  std::string name_;
};

class SoundSource : public Component {
 public:
  static void DeclareFields(FieldList<SoundSource>& fields);

  const std::shared_ptr<SoundClip>& clip() const { return clip_; }
  // Changing the clip stops the one that plays.
  void setClip(std::shared_ptr<SoundClip> clip);
  // 0 to 1.
  float volume() const { return volume_; }
  void setVolume(float volume);
  float pitch() const { return pitch_; }
  void setPitch(float pitch) { pitch_ = pitch; }
  // A muted source plays on, unheard.
  bool mute() const { return mute_; }
  void setMute(bool mute) { mute_ = mute; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  // 0 plain, 1 fully positional; kept within 0 to 1.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend);
  bool playWhenEnabled() const { return playWhenEnabled_; }
  void setPlayWhenEnabled(bool play) { playWhenEnabled_ = play; }

  // Starts the clip from its beginning (ending a pause); without a clip, nothing plays.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are, until Resume or Play.
  void Pause();
  void Resume();
  // Plays `clip` once at volume × volumeScale, over whatever plays; the source's clip is unchanged.
  void PlayOnce(std::shared_ptr<SoundClip> clip, float volumeScale = 1);

  // The clip or a one-shot plays, and the source is not paused.
  bool isPlaying() const { return !paused_ && (clipPlaying_ || !oneShots_.empty()); }
  bool isPaused() const { return paused_; }
  // Whether the source's own clip plays (one-shots aside).
  bool clipPlaying() const { return clipPlaying_ && !paused_; }
  // Seconds into the clip.
  float playbackTime() const { return clipTime_; }
  // One-shots that still sound.
  std::size_t oneShotCount() const { return oneShots_.size(); }

  // Moves the sounds on by `realSeconds` (the frame pass calls it for playing sources).
  void Advance(float realSeconds);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct OneShot {
    std::shared_ptr<SoundClip> clip;
    float volumeScale = 1;
    float time = 0;
  };
  void Joined();
  void Left();
  std::string Describe(const SoundClip* clip) const;

  std::shared_ptr<SoundClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  float spatialBlend_ = 0;
  bool playWhenEnabled_ = false;
  bool clipPlaying_ = false;
  bool paused_ = false;
  float clipTime_ = 0;
  std::vector<OneShot> oneShots_;
};

// Where sound is heard from. The pause and volume are the whole game's, one per engine.
class SoundListener : public Component {
 public:
  static void DeclareFields(FieldList<SoundListener>&) {}

  // While paused, no source moves on.
  static bool paused();
  static void setPaused(bool paused);
  // 0 to 1, over every source.
  static float volume();
  static void setVolume(float volume);
};

}  // namespace engine::audio
