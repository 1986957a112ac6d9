#pragma once
// The spline mover: carries its object along a Catmull-Rom spline through control points at
// `speed` units per second of scaled time, facing along the curve.
//
//   auto* truck = vehicle.AddComponent<nav::SplineMover>();
//   truck->setControlPoints({a, b, c, d});
//   truck->setSpeed(2);     // 0 stands still
//
// The curve passes through every control point in order (the first and last are its ends; with
// `loop` it closes back to the first and goes round). `distance` is the way along the curve from
// its start; an open curve holds the mover at its end. Control points that moved are taken anew
// on the next frame.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

namespace engine::nav {

class SplineMover final : public Component {
 public:
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  const std::vector<Transform>& controlPoints() const { return controlPoints_; }
  void setControlPoints(std::vector<Transform> points);

  float distance() const { return distance_; }
  // Puts the mover at `distance` along the curve now.
  void setDistance(float distance);
  // The curve's length.
  float length();
  // The point at `distance` along the curve (wrapped with `loop`, else clamped to the ends).
  Vector3 PointAt(float distance);

  static void DeclareFields(FieldList<SplineMover>& fields);

 protected:
  void OnUpdate() override;

 private:
  float speed_ = 0;
  bool loop_ = false;
  std::vector<Transform> controlPoints_;
  float distance_ = 0;

  // Samples of the curve with the way along it, remade when a control point moved.
  struct Sample {
    float distance;
    Vector3 point;
  };
  std::vector<Sample> samples_;
  std::vector<std::uint64_t> seenChanges_;
  bool samplesDirty_ = true;

  void Refresh();
  float Wrap(float distance) const;
  void Place();
};

}  // namespace engine::nav
