/*
 * Plays sound as bookkeeping: sources count the seconds into their clip and one-shots, and log
 * what starts and stops. Play and PlayOnce put a source on the engine's SoundPass list through
 * Joined; once a frame the pass calls Advance on the listed sources, and Left takes a source off
 * when nothing of it plays any more. Disabling goes through Stop, which ends the clip and the
 * one-shots together. The listener's pause and volume sit in the same pass, so they belong to the
 * engine rather than to a listener component.
 */
#include "platform/audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace engine::audio {
namespace {

constexpr const char* kTag = "Audio";

// The sources that have something playing, moved on once a frame on real time, in the pre-render
// stage; and the listener's pause and volume.
class SoundPass {
 public:
  explicit SoundPass(Engine& engine)
      : run_(engine.AddSystem(FrameStage::PreRender, 0, [this, &engine] {
          // Returning before the delta is read drops the paused time, so sound picks up where it
          // stopped.
          if (paused) return;
          const float real = float(engine.time().unscaledDeltaTime);
          playing.Walk([real](SoundSource& source) {
            // Advance may take its source off this same list, through Left, while Walk is still
            // going.
            if (source.isActiveAndEnabled() && !source.isDestroying()) source.Advance(real);
          });
        })) {}

  ComponentList<SoundSource> playing;
  bool paused = false;
  float volume = 1;

 private:
  // Declared last, so the list and the pause flag exist before the system is added and outlive
  // this handle.
  SystemHandle run_;
};

SoundPass& Pass() { return EngineLocal<SoundPass>::Get(); }

}  // namespace

void SoundClip::DeclareFields(FieldList<SoundClip>& fields) {
  fields.Add("length", &SoundClip::length_, Range{0, 1e6}).Add("name", &SoundClip::name_);
}

void SoundSource::setClip(std::shared_ptr<SoundClip> clip) {
  if (clip == clip_) return;
  clipPlaying_ = false;
  clipTime_ = 0;
  clip_ = std::move(clip);
  // One-shots still sounding need the pass, so the source stays listed for them.
  if (oneShots_.empty()) Left();
}

void SoundSource::setVolume(float volume) { volume_ = mathf::Clamp01(volume); }

void SoundSource::setSpatialBlend(float blend) { spatialBlend_ = mathf::Clamp01(blend); }

std::string SoundSource::Describe(const SoundClip* clip) const {
  std::string text;
  if (clip) {
    text += '"';
    text += clip->name();
    text += '"';
  } else {
    text += "no clip";
  }
  text += " on ";
  text += name();
  return text;
}

void SoundSource::Play() {
  if (!isActiveAndEnabled() || isDestroying()) return;
  paused_ = false;
  clipTime_ = 0;
  clipPlaying_ = clip_ != nullptr;
  Log::Debug(kTag, "Play " + Describe(clip_.get()));
  if (clipPlaying_) Joined();
}

void SoundSource::Stop() {
  // paused_ counts too: setClip can end a paused clip and leave the flag set.
  if (!clipPlaying_ && oneShots_.empty() && !paused_) return;
  clipPlaying_ = false;
  paused_ = false;
  clipTime_ = 0;
  oneShots_.clear();
  Log::Debug(kTag, "Stop " + Describe(clip_.get()));
  Left();
}

void SoundSource::Pause() {
  if (paused_ || (!clipPlaying_ && oneShots_.empty())) return;
  paused_ = true;
  Log::Debug(kTag, "Pause " + Describe(clip_.get()));
}

void SoundSource::Resume() {
  if (!paused_) return;
  paused_ = false;
  Log::Debug(kTag, "Resume " + Describe(clip_.get()));
}

void SoundSource::PlayOnce(std::shared_ptr<SoundClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled() || isDestroying()) return;
  // Described before the move below empties clip.
  Log::Debug(kTag, "Play once " + Describe(clip.get()));
  oneShots_.push_back({std::move(clip), volumeScale, 0});
  Joined();
}

void SoundSource::Advance(float realSeconds) {
  if (paused_) return;
  // The pitch's sign is ignored: 0.05 s at pitch 2 or -2 moves the sounds on by 0.1 s.
  const float played = std::max(realSeconds, 0.0f) * std::fabs(pitch_);
  if (clipPlaying_ && clip_) {
    clipTime_ += played;
    if (clipTime_ >= clip_->length()) {
      // A looping clip of length 0 ends as well, since fmod by 0 gives NaN.
      if (loop_ && clip_->length() > 0) {
        // Keeps the overshoot: at 4.05 s a 4 s clip goes on from 0.05 s.
        clipTime_ = std::fmod(clipTime_, clip_->length());
      } else {
        clipPlaying_ = false;
        clipTime_ = 0;
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.time += played;
  // A zero-length one-shot goes at its first unpaused Advance, whatever the pitch.
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.time >= shot.clip->length(); });
  if (!clipPlaying_ && oneShots_.empty()) Left();
}

void SoundSource::Joined() { Pass().playing.Add(this); }

void SoundSource::Left() {
  // Find can come back null, and then there is no list to leave.
  if (SoundPass* pass = EngineLocal<SoundPass>::Find()) pass->playing.Remove(this);
}

void SoundSource::OnEnabled() {
  if (playWhenEnabled_) Play();
}

void SoundSource::OnDisabled() { Stop(); }

void SoundSource::DeclareFields(FieldList<SoundSource>& fields) {
  fields
      .Add(
          "clip",
          [](const SoundSource& source) {
            const auto& clip = source.clip_;
            if (!clip) return AssetRef<SoundClip>();
            // A clip with a path is stored as that path, one without as the clip itself.
            return clip->path().empty() ? AssetRef<SoundClip>(clip) : AssetRef<SoundClip>(clip->path());
          },
          [](SoundSource& source, AssetRef<SoundClip> clip) { source.setClip(clip.get()); })
      .Add("volume", &SoundSource::volume, &SoundSource::setVolume, Range{0, 1})
      .Add("pitch", &SoundSource::pitch, &SoundSource::setPitch)
      .Add("mute", &SoundSource::mute, &SoundSource::setMute)
      .Add("loop", &SoundSource::loop, &SoundSource::setLoop)
      .Add("spatialBlend", &SoundSource::spatialBlend, &SoundSource::setSpatialBlend, Range{0, 1})
      .Add("playWhenEnabled", &SoundSource::playWhenEnabled, &SoundSource::setPlayWhenEnabled);
}

bool SoundListener::paused() { return Pass().paused; }

void SoundListener::setPaused(bool paused) {
  SoundPass& pass = Pass();
  if (pass.paused == paused) return;
  pass.paused = paused;
  Log::Debug(kTag, paused ? "Listener paused" : "Listener resumed");
}

float SoundListener::volume() { return Pass().volume; }

void SoundListener::setVolume(float volume) { Pass().volume = mathf::Clamp01(volume); }

}  // namespace engine::audio
