#pragma once
// Cameras: where a view looks from, how wide it looks and what it sees, as state that a window
// front end draws from.
//
//   auto* camera = scope.AddComponent<engine::render::Camera>();
//   camera->setFieldOfView(27);
//   engine::Vector3 screen = camera->WorldToScreen(enemy.transform().position());
//   engine::Ray ray = camera->RayThroughScreen({540, 960});
//
// Projection is perspective, through the camera's transform (forward +z, up +y), with a vertical
// field of view in degrees, onto the display (Display.h). Screen points are pixels from the
// display's lower left corner; their z is the depth, the distance from the camera along its
// forward axis (negative behind it). A point behind the camera projects through the camera's
// centre to the mirrored side, with a negative z; WorldToScreenInFront first moves such a point in
// front of the camera along its line of sight. Viewport points are the same with x and y from 0 to
// 1 across the display.
//
// What a camera sees (Sees): a renderer that is enabled and active, whose object's layer is in the
// culling mask, whose bounds lie at least partly inside the view (between the near and far planes
// and the four sides), and whose bounds' centre lies within the cull distance of its layer (a
// distance of 0 means the far plane).
//
// Image steps: callbacks that receive the camera's picture after it is drawn, in the order they
// were added; each passes the picture on unchanged or through a material. The window front end
// calls RunImageSteps after drawing the camera; headless, the engine runs them once a frame, in the
// pre-render stage, for every enabled camera of an active object.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/base/Math.h"
#include "platform/base/Signal.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace engine::render {

class Material;
class Renderer;

// One camera picture on its way to the screen, as the image steps handle it.
class CameraImage {
 public:
  // The picture goes on as it is.
  void PassUnchanged() { passed_ = true; }
  // The picture goes on drawn through `material` (a null material passes it unchanged).
  void PassThrough(std::shared_ptr<Material> material);

  bool passed() const { return passed_; }
  // The materials the picture was drawn through, in order; empty when it passed unchanged.
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }

 private:
  bool passed_ = false;
  std::vector<std::shared_ptr<Material>> materials_;
};

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;
  using CullDistances = std::array<float, kLayerCount>;

  // Its fields in object files.
  static void DeclareFields(FieldList<Camera>& fields);

  // Vertical, in degrees; kept within [0.00001, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Distances along the forward axis; the near plane is at least 0.00001 and the far plane lies
  // beyond it.
  float nearPlane() const { return nearPlane_; }
  void setNearPlane(float distance);
  float farPlane() const { return farPlane_; }
  void setFarPlane(float distance);
  // One bit per layer; -1 (every bit) sees every layer.
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }
  // Per layer, how far the camera sees objects of that layer; 0 (or less) means the far plane.
  const CullDistances& cullDistances() const { return cullDistances_; }
  void setCullDistances(const CullDistances& distances) { cullDistances_ = distances; }
  // Cameras draw in ascending depth.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // Marked as the scene's main camera (FindMain).
  bool isMain() const { return main_; }
  void setMain(bool main) { main_ = main; }

  // The first enabled camera of an active object that is marked main, in creation order; none
  // when there is no such camera.
  static Camera* FindMain();
  // Every camera of an active object in the loaded scenes, enabled or not, in creation order.
  static std::vector<Camera*> All();

  // Width over height of the display.
  static float aspect();

  Vector3 WorldToScreen(Vector3 world) const;
  // WorldToScreen of `world`, moved first, when it lies level with or behind the camera (depth d
  // <= 0), to world - forward * d * 1.01: the same line of sight, just in front of the camera (a
  // point in the camera's plane stays where it is).
  Vector3 WorldToScreenInFront(Vector3 world) const;
  // The world point at screen position (x, y) and depth z.
  Vector3 ScreenToWorld(Vector3 screen) const;
  Vector3 ViewportToWorld(Vector3 viewport) const;
  // The ray from the near plane through screen position (x, y), of unit direction.
  Ray RayThroughScreen(Vector2 screen) const;

  bool Sees(const Renderer& renderer) const;

  // Adds a step that gets the camera's picture after it is drawn; it stays while the returned
  // connection does: keep it as a member of the component that added it.
  [[nodiscard]] ScopedConnection AddImageStep(std::function<void(CameraImage&)> step);
  bool hasImageSteps() const { return !imageSteps_.empty(); }
  // Runs every image step on a new picture, in order, and keeps that picture as lastImage. A
  // picture that no step passed on, for a camera with steps, reaches the screen unchanged.
  const CameraImage& RunImageSteps();
  const CameraImage& lastImage() const { return lastImage_; }

 private:
  // The camera's view of a world point: x right, y up, z forward.
  Vector3 ToView(Vector3 world) const;
  // tan(fieldOfView / 2).
  float halfHeightAtUnitDepth() const;

  float fieldOfView_ = 60;
  float nearPlane_ = 0.3f;
  float farPlane_ = 1000;
  int cullingMask_ = -1;
  CullDistances cullDistances_{};
  float depth_ = 0;
  bool main_ = false;
  Signal<void(CameraImage&)> imageSteps_;
  CameraImage lastImage_;
};

}  // namespace engine::render
