#pragma once
// An engine whose built-in resources are the shipped content, with helpers to make cameras and
// renderers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine::render::testing {

inline ApplicationSettings ShippedContent() {
  ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// A unit cube around the origin.
inline std::shared_ptr<Mesh> Cube() {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> corners;
  for (int corner = 0; corner < 8; ++corner) {
    corners.push_back({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
  }
  mesh->setVertices(corners);
  return mesh;
}

class RenderTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(Vector3 position = {}, Quaternion rotation = Quaternion::identity(), std::string name = "Camera") {
    SceneObject object = SceneObject::Create(std::move(name));
    object.transform().SetPositionAndRotation(position, rotation);
    return object.AddComponent<Camera>();
  }

  // A cube of the given layer drawn by a plain renderer at `position`.
  PlainRenderer* MakeCube(Vector3 position, int layer = 0, std::string name = "Cube") {
    SceneObject object = SceneObject::Create(std::move(name));
    object.setLayer(layer);
    object.transform().setPosition(position);
    object.AddComponent<MeshHolder>()->setMesh(cube_);
    return object.AddComponent<PlainRenderer>();
  }

  Engine engine{ShippedContent()};
  std::shared_ptr<Mesh> cube_ = Cube();
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::render::testing
