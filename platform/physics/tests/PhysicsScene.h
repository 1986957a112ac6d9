#pragma once
// Small builders for physics tests: shapes on fresh objects at given places.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics::testing {

inline SceneObject Place(const std::string& name, Vector3 position, int layer = 0) {
  SceneObject object = SceneObject::Create(name);
  object.transform().setPosition(position);
  object.setLayer(layer);
  return object;
}

inline BoxShape* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
  auto* box = Place(name, position, layer).AddComponent<BoxShape>();
  box->setSize(size);
  return box;
}

inline SphereShape* Sphere(const std::string& name, Vector3 position, float radius = 0.5f, int layer = 0) {
  auto* sphere = Place(name, position, layer).AddComponent<SphereShape>();
  sphere->setRadius(radius);
  return sphere;
}

// A flat square of two triangles at height `y`, facing up.
inline MeshShape* Floor(const std::string& name, float y, float half) {
  auto* mesh = Place(name, {0, y, 0}).AddComponent<MeshShape>();
  mesh->SetMesh({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}}, {0, 1, 2, 0, 2, 3});
  return mesh;
}

}  // namespace engine::physics::testing
