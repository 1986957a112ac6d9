/*
 * Runs the clocks of particle effects and trails, and keeps the two points of lines. Effects are
 * in the frame pass's playing list just while they play, and trails are in its trail list while
 * enabled; being listed is what gets their Advance called. PlaySelf and StopSelf change the
 * playing flag and the list together, so the two agree.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/serialization/FieldCodecs.h"
#include "platform/render/detail/FramePass.h"

namespace engine::render {
namespace {
constexpr float kShortestDuration = 0.05f;
}  // namespace

void ParticleEffect::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  // This effect gets no call of its own here; it is reached as one of the search's results. Each
  // effect found applies its own checks, so a disabled child stays stopped while the others start.
  for (ParticleEffect* effect : sceneObject().FindComponentsInChildren<ParticleEffect>()) effect->PlaySelf();
}

void ParticleEffect::Stop(bool withChildren) {
  if (!withChildren) {
    StopSelf();
    return;
  }
  for (ParticleEffect* effect : sceneObject().FindComponentsInChildren<ParticleEffect>()) effect->StopSelf();
}

void ParticleEffect::PlaySelf() {
  // An effect that is off cannot play; one that plays goes on where it is.
  if (playing_ || !isActiveAndEnabled() || isDestroying()) return;
  playing_ = true;
  time_ = 0;
  detail::FramePass::Get().playing().Add(this);
}

void ParticleEffect::StopSelf() {
  if (!playing_) return;
  playing_ = false;
  time_ = 0;
  // Find may give no pass, in which case there is no list to leave.
  if (detail::FramePass* pass = detail::FramePass::Find()) pass->playing().Remove(this);
}

// The lower limit also keeps the divisor in Advance's fmod above zero.
void ParticleEffect::setDuration(float seconds) { duration_ = std::max(seconds, kShortestDuration); }

void ParticleEffect::setEmissionRate(float rate) { emissionRate_ = std::max(rate, 0.0f); }

void ParticleEffect::Advance(float seconds) {
  if (!playing_) return;
  time_ += std::max(seconds, 0.0f);
  if (time_ < duration_) return;
  if (loop_) {
    // Keeps the overshoot so loops stay in step, even when one step spans several: with a duration
    // of 5, a time of 4.9 moved on by 0.3 becomes 0.2.
    time_ = std::fmod(time_, duration_);
  } else {
    // This takes the effect out of the playing list from within Advance, so whoever walks that
    // list must allow for it shrinking.
    StopSelf();
  }
}

void ParticleEffect::OnEnabled() {
  if (playWhenEnabled_) PlaySelf();
}

void ParticleEffect::OnDisabled() { StopSelf(); }

void ParticleEffect::DeclareFields(FieldList<ParticleEffect>& fields) {
  fields.Add("duration", &ParticleEffect::duration, &ParticleEffect::setDuration)
      .Add("loop", &ParticleEffect::loop, &ParticleEffect::setLoop)
      .Add("playWhenEnabled", &ParticleEffect::playWhenEnabled, &ParticleEffect::setPlayWhenEnabled)
      .Add("emissionEnabled", &ParticleEffect::emissionEnabled, &ParticleEffect::setEmissionEnabled)
      .Add("emissionRate", &ParticleEffect::emissionRate, &ParticleEffect::setEmissionRate);
}

void Trail::setTime(float seconds) { time_ = std::max(seconds, 0.0f); }

void Trail::Advance(double now) {
  // Runs even when not emitting, so old points still run out. With a time of 5, at 10 a point left
  // at 5 stays and one left at 4.9 goes; the rest keep their order, oldest first.
  std::erase_if(points_, [&](const Point& point) { return now - point.time > time_; });
  if (!emitting_) return;
  const Vector3 here = transform().position();
  // Distance is measured from the last point left, not from the last frame, so slow movement adds
  // up: at 0.04 a frame and a minimum of 0.1, the third frame leaves a point. Once all points have
  // expired, even an object at rest leaves one.
  if (points_.empty() || (here - points_.back().position).magnitude() >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

void Trail::OnEnabled() { detail::FramePass::Get().trails().Add(this); }

void Trail::OnDisabled() {
  if (detail::FramePass* pass = detail::FramePass::Find()) pass->trails().Remove(this);
}

void Trail::DeclareFields(FieldList<Trail>& fields) {
  fields.Add("time", &Trail::time, &Trail::setTime)
      .Add("startWidth", &Trail::startWidth, &Trail::setStartWidth)
      .Add("endWidth", &Trail::endWidth, &Trail::setEndWidth)
      .Add("startColor", &Trail::startColor, &Trail::setStartColor)
      .Add("endColor", &Trail::endColor, &Trail::setEndColor)
      .Add("minVertexDistance", &Trail::minVertexDistance, &Trail::setMinVertexDistance)
      .Add("emitting", &Trail::emitting, &Trail::setEmitting);
}

Vector3 Line::point(int index) const { return index == 0 ? start_ : index == 1 ? end_ : Vector3{}; }

void Line::setPoint(int index, Vector3 position) {
  if (index == 0) start_ = position;
  if (index == 1) end_ = position;
}

void Line::DeclareFields(FieldList<Line>& fields) {
  fields.Add("start", &Line::start_)
      .Add("end", &Line::end_)
      .Add("worldSpace", &Line::worldSpace_)
      .Add("startWidth", &Line::startWidth_)
      .Add("endWidth", &Line::endWidth_)
      .Add("startColor", &Line::startColor_)
      .Add("endColor", &Line::endColor_);
}

}  // namespace engine::render
