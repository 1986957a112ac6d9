/*
 * Casts rays in the world's xy plane against flat boxes. Boxes enter a per-engine list when
 * enabled and leave it when disabled, and a cast walks that list. Each box is projected to four
 * world corners, the ray is clipped against their edges, and the hits come back nearest first.
 * Depth plays no part, and corners are computed anew for each cast, so a moved transform counts at
 * once.
 */
#include "platform/physics/FlatShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace engine::physics {
namespace {

// The enabled boxes of an engine, in the order they were enabled.
struct FlatBoxList {
  // Not owned: each entry must be removed before its component goes away.
  std::vector<FlatBoxShape*> boxes;
};

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void FlatBoxShape::setSize(Vector2 size) { size_ = {std::fabs(size.x), std::fabs(size.y)}; }

std::array<Vector2, 4> FlatBoxShape::WorldCorners() const {
  Transform at = transform();
  Vector2 half = size_ * 0.5f;
  const auto world = [&at](float x, float y) {
    Vector3 point = at.TransformPoint({x, y, 0});
    return Vector2{point.x, point.y};
  };
  Vector2 lowerLeft = world(offset_.x - half.x, offset_.y - half.y);
  Vector2 upperLeft = world(offset_.x - half.x, offset_.y + half.y);
  Vector2 upperRight = world(offset_.x + half.x, offset_.y + half.y);
  // The transform is affine: the fourth corner of the parallelogram follows from the other three.
  return {lowerLeft, upperLeft, upperRight, lowerLeft + upperRight - upperLeft};
}

void FlatBoxShape::DeclareFields(FieldList<FlatBoxShape>& fields) {
  fields.Add("size", &FlatBoxShape::size, &FlatBoxShape::setSize)
      .Add("offset", &FlatBoxShape::offset, &FlatBoxShape::setOffset);
}

void FlatBoxShape::OnEnabled() { EngineLocal<FlatBoxList>::Get().boxes.push_back(this); }

void FlatBoxShape::OnDisabled() {
  auto& boxes = EngineLocal<FlatBoxList>::Get().boxes;
  // Keeps the order of the remaining boxes, which decides ties between equally distant hits.
  boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

std::vector<FlatRayHit> CastFlatRayAll(Vector2 origin, Vector2 direction, float length, LayerMask mask) {
  std::vector<FlatRayHit> hits;
  float directionLength = direction.magnitude();
  FlatBoxList* list = EngineLocal<FlatBoxList>::Find();
  // Written as a negated comparison so that a NaN length is refused along with a negative one.
  if (!list || directionLength < 1e-6f || !(length >= 0)) return hits;
  Vector2 unit = direction * (1.0f / directionLength);

  for (FlatBoxShape* box : list->boxes) {
    if (!MaskHas(mask, box->sceneObject().layer())) continue;
    const std::array<Vector2, 4> corners = box->WorldCorners();
    // The parallelogram's winding decides which side of each edge is inside.
    float area = Cross(corners[1] - corners[0], corners[3] - corners[0]);
    // A box with no area, such as one turned edge-on to the plane, has no inside to hit.
    if (std::fabs(area) < 1e-6f) continue;
    // Mirroring or turning a box over reverses its corner order; the sign keeps the normals below
    // pointing inward.
    float winding = area > 0 ? 1.0f : -1.0f;
    // Clips the ray's span [enter, leave] by each edge's half-plane.
    float enter = 0;
    float leave = length;
    bool misses = false;
    for (int i = 0; i < 4 && !misses; ++i) {
      Vector2 a = corners[i];
      Vector2 b = corners[(i + 1) % 4];
      Vector2 edge = b - a;
      // Inward normal, scaled: positive for points inside.
      Vector2 inward{-edge.y * winding, edge.x * winding};
      float startSide = Dot(origin - a, inward);
      float rate = Dot(unit, inward);
      if (std::fabs(rate) < 1e-12f) {
        // A ray parallel to an edge never crosses it, so its start decides; lying exactly on the
        // edge is not a miss.
        misses = startSide < 0;
      } else {
        // From (0, 0) along +x at a box spanning x 4 to 6 and y -1 to 1, the left edge sets enter
        // to 4 and the right edge leave to 6, so the hit is at 4. The edge length scales both
        // terms and cancels out.
        float crossing = -startSide / rate;
        if (rate > 0) enter = std::max(enter, crossing);
        else leave = std::min(leave, crossing);
        misses = enter > leave;
      }
    }
    if (misses) continue;
    // A ray starting inside the box keeps enter at 0 and hits at its own origin.
    hits.push_back({box, box->sceneObject(), origin + unit * enter, enter});
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const FlatRayHit& a, const FlatRayHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine::physics
