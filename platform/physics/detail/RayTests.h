#pragma once
// Ray tests of our own over the ray index (ShapeGrid.h): exact tests for boxes, spheres and capsules,
// Bullet's own for meshes and anything else.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/Layers.h"

namespace engine::physics::detail {

class WorldState;

struct RayContact {
  const btCollisionObject* object = nullptr;
  int child = -1;          // a body's child shape, else -1
  btScalar fraction = 1;   // of the ray from its start to its end
  btVector3 normal{0, 0, 0};
};

// Every shape on the ray from `from` to `to` (one contact per shape, its nearest), or only the
// nearest of all when `nearestOnly`.
std::vector<RayContact> CastRayThroughWorld(WorldState& state, const btVector3& from, const btVector3& to,
                                            LayerMask layers, bool triggers, bool nearestOnly);

}  // namespace engine::physics::detail
