/*
 * Keeps a playback state for each named clip and moves them all forward in Advance. Play switches
 * to one clip at full weight, CrossFade shifts weight between clips over time, and PlayQueued
 * holds names back until nothing is playing. The code works on times and weights only, which
 * callers read through operator[]. Clips are found by name with a linear search, and an unknown
 * name changes nothing.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void AnimationClipInfo::DeclareFields(FieldList<AnimationClipInfo>& fields) {
  fields.Add("name", &AnimationClipInfo::name)
      .Add("length", &AnimationClipInfo::length, Range{0, 1e6})
      .Add("loop", &AnimationClipInfo::loop);
}

void Animation::AddClip(AnimationClipInfo clip) {
  if (ClipState* existing = Find(clip.name)) {
    // Only the description is replaced; the clip's time, weight and enabled flag carry on as they
    // were.
    existing->info = std::move(clip);
    return;
  }
  // The first clip added becomes the default if none is set. The name must be copied before the
  // next line moves the clip away.
  if (defaultClip_.empty()) defaultClip_ = clip.name;
  clips_.push_back({std::move(clip)});
}

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

Animation::ClipState* Animation::Find(std::string_view name) {
  for (ClipState& state : clips_) {
    if (state.info.name == name) return &state;
  }
  return nullptr;
}

const Animation::ClipState* Animation::Find(std::string_view name) const {
  return const_cast<Animation*>(this)->Find(name);
}

// Leaves the weight alone, so callers must set it: Play to 1, CrossFade to 0 before fading in.
void Animation::Start(ClipState& state) {
  state.enabled = true;
  state.time = 0;
}

bool Animation::Play() { return Play(defaultClip_); }

bool Animation::Play(std::string_view name) {
  ClipState* target = Find(name);
  // Returns before anything is touched, so a wrong name doesn't interrupt the current clip or the
  // queue.
  if (!target) return false;
  queue_.clear();
  // The target is reset too, so playing a clip that is already running restarts it from 0.
  for (ClipState& state : clips_) {
    state.enabled = false;
    state.weight = 0;
    state.fadeSpeed = 0;
  }
  Start(*target);
  target->weight = target->targetWeight = 1;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  ClipState* target = Find(name);
  if (!target) return;
  queue_.clear();
  // Handled apart because the rate below divides by this length.
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  // Weight per second: a fade of 0.25 s gives 4, enough to go from 0 to 1 in that time.
  const float rate = 1 / fadeLength;
  for (ClipState& state : clips_) {
    if (&state == target) continue;
    state.targetWeight = 0;
    state.fadeSpeed = state.enabled ? rate : 0;
    if (!state.enabled) state.weight = 0;
  }
  // A target that is already playing keeps its time and current weight, and fades up from there
  // without a jump.
  if (!target->enabled) {
    Start(*target);
    target->weight = 0;
  }
  target->targetWeight = 1;
  target->fadeSpeed = rate;
}

void Animation::PlayQueued(std::string_view name, QueueMode mode) {
  if (!Find(name)) return;
  if (mode == QueueMode::PlayNow || !isPlaying()) {
    Play(name);
    return;
  }
  queue_.emplace_back(name);
}

void Animation::Stop() {
  queue_.clear();
  for (ClipState& state : clips_) {
    state.enabled = false;
    state.time = 0;
    state.weight = 0;
    state.fadeSpeed = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (ClipState* state = Find(name)) {
    state->enabled = false;
    state->time = 0;
    state->weight = 0;
    state->fadeSpeed = 0;
  }
}

bool Animation::isPlaying() const {
  return std::any_of(clips_.begin(), clips_.end(), [](const ClipState& state) { return state.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
  const ClipState* state = Find(name);
  return state && state->enabled;
}

AnimationStateView Animation::operator[](std::string_view name) const {
  AnimationStateView view;
  const ClipState* state = Find(name);
  if (!state) return view;
  view.name = state->info.name;
  view.enabled = state->enabled;
  view.time = float(state->time);
  view.length = state->info.length;
  // A clip without length counts as fully played, which also avoids dividing by zero.
  view.normalizedTime = state->info.length > 0 ? float(state->time / state->info.length) : 1.0f;
  view.weight = state->weight;
  view.speed = state->speed;
  return view;
}

void Animation::SetSpeed(std::string_view name, float speed) {
  if (ClipState* state = Find(name)) state->speed = speed;
}

void Animation::Advance(double seconds) {
  bool ended = false;
  for (ClipState& state : clips_) {
    if (!state.enabled) continue;
    state.time += seconds * state.speed;
    const double length = state.info.length;
    if (state.info.loop && length > 0) {
      // Keeps the overshoot, so the loop stays in step: with a length of 2, a time of 2.5 becomes
      // 0.5. A looping clip never sets `ended` here.
      state.time = std::fmod(state.time, length);
    } else if (state.time >= length) {
      state.time = length;
      state.enabled = false;
      ended = true;
    }
    if (state.fadeSpeed > 0) {
      // Fades run on the time passed in, not on the clip's speed. The min and max stop the weight
      // exactly at its target, which is why the equality test below is reliable.
      const float step = float(seconds) * state.fadeSpeed;
      state.weight = state.weight < state.targetWeight ? std::min(state.weight + step, state.targetWeight)
                                                       : std::max(state.weight - step, state.targetWeight);
      if (state.weight == state.targetWeight) {
        state.fadeSpeed = 0;
        if (state.targetWeight == 0) state.enabled = false;  // faded out
      }
    }
  }
  // The queue moves on only in a step where a clip reached its end and no other is still enabled.
  if (ended && !isPlaying() && !queue_.empty()) {
    std::string next = queue_.front();
    queue_.pop_front();
    // Play clears the queue, so the remaining names are set aside and put back afterwards.
    std::deque<std::string> rest = std::move(queue_);
    Play(next);
    queue_ = std::move(rest);
  }
}

void Animation::OnStart() {
  if (playAutomatically_ && !isPlaying()) Play();  // a clip played before the first frame wins
}

void Animation::DeclareFields(FieldList<Animation>& fields) {
  fields
      .Add(
          "clips",
          [](const Animation& animation) {
            std::vector<AnimationClipInfo> infos;
            // Only the descriptions are exposed as a field, not the playback progress.
            for (const ClipState& state : animation.clips_) infos.push_back(state.info);
            return infos;
          },
          [](Animation& animation, std::vector<AnimationClipInfo> infos) {
            // Going through AddClip means a repeated name updates the existing clip instead of
            // adding a second one.
            for (AnimationClipInfo& info : infos) animation.AddClip(std::move(info));
          })
      .Add("clip", &Animation::clip, &Animation::setClip)
      .Add("playAutomatically", &Animation::playAutomatically, &Animation::setPlayAutomatically)
      .Add("updateMode", &Animation::updateMode, &Animation::setUpdateMode);
}

}  // namespace engine::anim
