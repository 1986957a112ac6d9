#pragma once
// Particle effects, trails and two-point lines, as state that a window front end draws from.
//
// A ParticleEffect plays for `duration` seconds of game time (it slows down in bullet time and
// stops while the time scale is 0), then stops, unless it loops. While it plays it emits, when its
// emission is on, `emissionRate` particles a second; the particles themselves are the front end's.
// Play and Stop act on the effects of the child objects too unless told not to (Stop(false)); an
// effect with playWhenEnabled starts each time it is enabled (so a spawned template or a reused
// pooled copy plays); disabling stops it.
//
//   auto* sparks = hit.FindComponent<engine::render::ParticleEffect>();
//   sparks->Play();                      // with the child effects
//   sparks->Stop(/*withChildren=*/false);
//
// A Trail keeps the positions its object passed, one each time it moved minVertexDistance, and
// forgets each after `time` seconds of game time. A Line is a segment between two points, with a
// width and a colour at each end. Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::render {

class ParticleEffect : public Component {
 public:
  static void DeclareFields(FieldList<ParticleEffect>& fields);

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  // Seconds of game time since it began to play, within the current loop.
  float time() const { return time_; }

  // Seconds one play lasts (one loop when looping); at least 0.05.
  float duration() const { return duration_; }
  void setDuration(float seconds);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool playWhenEnabled() const { return playWhenEnabled_; }
  void setPlayWhenEnabled(bool play) { playWhenEnabled_ = play; }
  bool emissionEnabled() const { return emissionEnabled_; }
  void setEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
  // Particles a second; not below 0.
  float emissionRate() const { return emissionRate_; }
  void setEmissionRate(float rate);
  // Whether it plays and emits.
  bool isEmitting() const { return playing_ && emissionEnabled_; }

  // Moves its time on by `seconds` of game time (the frame pass calls it while it plays).
  void Advance(float seconds);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void PlaySelf();
  void StopSelf();

  float duration_ = 5;
  bool loop_ = true;
  bool playWhenEnabled_ = true;
  bool emissionEnabled_ = true;
  float emissionRate_ = 10;
  bool playing_ = false;
  float time_ = 0;
};

class Trail : public Component {
 public:
  struct Point {
    Vector3 position;
    double time = 0;  // game time when it was left
  };

  static void DeclareFields(FieldList<Trail>& fields);

  // Seconds of game time a point lasts; not below 0.
  float time() const { return time_; }
  void setTime(float seconds);
  float startWidth() const { return startWidth_; }
  void setStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float width) { endWidth_ = width; }
  Color startColor() const { return startColor_; }
  void setStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void setEndColor(Color color) { endColor_ = color; }
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  // Whether it leaves new points; the old ones fade as usual when it does not.
  bool emitting() const { return emitting_; }
  void setEmitting(bool emitting) { emitting_ = emitting; }

  // The points left, oldest first.
  const std::vector<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }

  // Leaves a point where the object is, when it moved far enough, and forgets the points older
  // than `time` (the frame pass calls it each frame).
  void Advance(double now);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  float time_ = 5;
  float startWidth_ = 1;
  float endWidth_ = 1;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  std::vector<Point> points_;
};

class Line : public Component {
 public:
  static void DeclareFields(FieldList<Line>& fields);

  // Point 0 is the start, point 1 the end; other indices give zero and set nothing.
  Vector3 point(int index) const;
  void setPoint(int index, Vector3 position);
  void setPoints(Vector3 start, Vector3 end) {
    start_ = start;
    end_ = end;
  }
  // Points in world space, else in the object's space.
  bool worldSpace() const { return worldSpace_; }
  void setWorldSpace(bool world) { worldSpace_ = world; }
  float startWidth() const { return startWidth_; }
  void setStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float width) { endWidth_ = width; }
  void setWidth(float width) { startWidth_ = endWidth_ = width; }
  Color startColor() const { return startColor_; }
  void setStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void setEndColor(Color color) { endColor_ = color; }

 private:
  Vector3 start_;
  Vector3 end_{0, 0, 1};
  bool worldSpace_ = true;
  float startWidth_ = 1;
  float endWidth_ = 1;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
};

}  // namespace engine::render
