#pragma once
// The clip-based animation component: named clips played, queued and cross-faded directly, with
// no controller.
//
//   auto* animation = rifle.AddComponent<anim::Animation>();
//   animation->AddClip({"Idle", 1.0f, true});
//   animation->AddClip({"Reload", 2.0f, false});
//   animation->CrossFade("Reload", 0.5f);                  // Reload fades in, the others fade out
//   animation->PlayQueued("Idle");                         // after Reload ends
//   if (animation->IsPlaying("Reload") && (*animation)["Reload"].normalizedTime > 0.8f) ...
//
// A clip that does not loop stops at its end (its time stays at its length); the next queued
// clip then starts. A looping clip wraps. Play and CrossFade stop the queue. With
// playAutomatically the default clip starts when the component starts (before its first frame).

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatedComponent.h"
#include "platform/serialization/FieldCodecs.h"

namespace engine::anim {

struct AnimationClipInfo {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  static void DeclareFields(FieldList<AnimationClipInfo>& fields);
};

// The playing state of one clip.
struct AnimationStateView {
  std::string name;
  bool enabled = false;  // playing (or fading out)
  float time = 0;        // seconds
  float normalizedTime = 0;
  float length = 0;
  float weight = 0;      // 0..1 while fading
  float speed = 1;
};

enum class QueueMode {
  CompleteOthers,  // after everything playing and queued now
  PlayNow          // at once
};

class Animation : public AnimatedComponent {
 public:
  void AddClip(AnimationClipInfo clip);
  bool HasClip(std::string_view name) const;
  // The default clip's name (the first added unless set).
  const std::string& clip() const { return defaultClip_; }
  void setClip(std::string name) { defaultClip_ = std::move(name); }
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool value) { playAutomatically_ = value; }

  // Plays the clip from its start, stopping every other. False for an unknown clip.
  bool Play();
  bool Play(std::string_view name);
  // Fades the clip in over `fadeLength` seconds while the others fade out and stop.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // The state of a clip (a default view for an unknown one).
  AnimationStateView operator[](std::string_view name) const;
  void SetSpeed(std::string_view name, float speed);

  void Advance(double seconds) override;

  static void DeclareFields(FieldList<Animation>& fields);

 protected:
  void OnStart() override;

 private:
  struct ClipState {
    AnimationClipInfo info;
    bool enabled = false;
    double time = 0;
    float weight = 0;
    float targetWeight = 0;
    float fadeSpeed = 0;  // weight per second; 0: none
    float speed = 1;
  };
  ClipState* Find(std::string_view name);
  const ClipState* Find(std::string_view name) const;
  void Start(ClipState& state);

  std::vector<ClipState> clips_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  std::deque<std::string> queue_;
};

}  // namespace engine::anim
