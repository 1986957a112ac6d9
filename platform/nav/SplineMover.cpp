/*
 * Turns the control points into a table of curve points with running distances, then looks
 * distances up in it by binary search and linear blending, so the speed stays even however the
 * points are spaced. Refresh remakes the table when points changed. Wrap and Place read it as it
 * stands, so setDistance and OnUpdate call Refresh first, then wrap the distance, then Place the
 * object.
 */
#include "platform/nav/SplineMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace engine::nav {
namespace {

constexpr int kSamplesPerSegment = 24;

// At t = 0 this gives p1 and at t = 1 it gives p2; p0 and p3 only shape how the curve enters and
// leaves, which keeps neighbouring segments smooth where they meet.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace

void SplineMover::setLoop(bool loop) {
  loop_ = loop;
  samplesDirty_ = true;
}

void SplineMover::setControlPoints(std::vector<Transform> points) {
  controlPoints_ = std::move(points);
  samplesDirty_ = true;
}

void SplineMover::Refresh() {
  std::vector<Transform> points;
  for (const Transform& point : controlPoints_) {
    if (point) points.push_back(point);
  }
  // A differing size means a point was added or dropped out; otherwise the change counts show
  // whether one moved since the last table.
  bool moved = samplesDirty_ || seenChanges_.size() != points.size();
  for (std::size_t i = 0; !moved && i < points.size(); ++i) moved = points[i].changeCount() != seenChanges_[i];
  if (!moved) return;
  samplesDirty_ = false;
  seenChanges_.clear();
  samples_.clear();
  std::vector<Vector3> at;
  for (const Transform& point : points) {
    seenChanges_.push_back(point.changeCount());
    at.push_back(point.position());
  }
  int count = int(at.size());
  if (count == 0) return;
  samples_.push_back({0, at[0]});
  // Four points make 3 segments when open and 4 when looped, the last one running from point 3
  // back to point 0. A single point makes none, leaving one sample and a length of 0.
  int segments = loop_ && count > 1 ? count : count - 1;
  auto point = [&](int i) {
    if (loop_) return at[std::size_t(((i % count) + count) % count)];
    return at[std::size_t(std::clamp(i, 0, count - 1))];
  };
  for (int segment = 0; segment < segments; ++segment) {
    // Starts at 1 because the sample for t = 0 is already there as the end of the segment before.
    for (int step = 1; step <= kSamplesPerSegment; ++step) {
      float t = float(step) / kSamplesPerSegment;
      Vector3 next = CatmullRom(point(segment - 1), point(segment), point(segment + 1), point(segment + 2), t);
      float way = samples_.back().distance + Vector3::Distance(samples_.back().point, next);
      samples_.push_back({way, next});
    }
  }
}

float SplineMover::length() {
  Refresh();
  return samples_.empty() ? 0 : samples_.back().distance;
}

float SplineMover::Wrap(float distance) const {
  float total = samples_.empty() ? 0 : samples_.back().distance;
  if (total <= 0) return 0;
  if (loop_) {
    // fmod keeps the sign of its input: on a loop of length 10, -3 stays -3 and becomes 7.
    float wrapped = std::fmod(distance, total);
    return wrapped < 0 ? wrapped + total : wrapped;
  }
  return std::clamp(distance, 0.0f, total);
}

Vector3 SplineMover::PointAt(float distance) {
  Refresh();
  if (samples_.empty()) return transform().position();
  distance = Wrap(distance);
  // Finds the first sample at or past the distance. With samples at 0, 2 and 5, a distance of 3
  // falls between 2 and 5 and blends a third of the way.
  auto after = std::lower_bound(samples_.begin(), samples_.end(), distance,
                                [](const Sample& sample, float way) { return sample.distance < way; });
  if (after == samples_.begin()) return after->point;
  if (after == samples_.end()) return samples_.back().point;
  auto before = after - 1;
  float span = after->distance - before->distance;
  float t = span > 0 ? (distance - before->distance) / span : 0;
  return Vector3::LerpUnclamped(before->point, after->point, t);
}

void SplineMover::setDistance(float distance) {
  Refresh();
  distance_ = Wrap(distance);
  Place();
}

void SplineMover::Place() {
  if (samples_.empty()) return;
  Vector3 here = PointAt(distance_);
  float total = samples_.back().distance;
  // Face along the curve: toward a point a little further on (or from one a little before, at the end).
  float ahead = std::min(0.05f, total * 0.5f);
  // Since `ahead` is at most half the length, looking back from near the end can't pass the start.
  Vector3 direction = loop_ || distance_ + ahead <= total ? PointAt(distance_ + ahead) - here : here - PointAt(distance_ - ahead);
  Transform transform = this->transform();
  transform.setPosition(here);
  // With no direction, as on a single point, the old rotation is kept.
  if (direction.sqrMagnitude() > 1e-10f) transform.setRotation(Quaternion::LookRotation(direction));
}

void SplineMover::OnUpdate() {
  Refresh();
  if (samples_.empty() || speed_ == 0) return;
  float seconds = float(Time::deltaTime());
  if (!(seconds > 0)) return;
  distance_ = Wrap(distance_ + speed_ * seconds);
  Place();
}

void SplineMover::DeclareFields(FieldList<SplineMover>& fields) {
  fields.Add("speed", &SplineMover::speed_);
  fields.Add("loop", &SplineMover::loop_);
  fields.Add("controlPoints", &SplineMover::controlPoints_);
  fields.Add("distance", &SplineMover::distance_);
}

}  // namespace engine::nav
