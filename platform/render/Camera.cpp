/*
 * Projects points between the world and the display, and decides what is in view, from the
 * camera's transform, its field of view and the current display size. ToView brings a world point
 * into the camera's axes and WorldToScreen divides it by depth; ScreenToWorld runs the same steps
 * backwards, and viewport points and rays build on it. No projection is cached, so a moved camera
 * or a resized display counts from the next call. Image steps write to one picture per camera,
 * replaced at each run.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/FramePass.h"

namespace engine::render {
namespace {

constexpr float kMinimumFieldOfView = 0.00001f;
constexpr float kMaximumFieldOfView = 179.0f;
constexpr float kMinimumNearPlane = 0.00001f;
// A depth this close to the camera's plane projects as if it were this far, so the result stays
// finite.
constexpr float kSmallestDepth = 1e-6f;

}  // namespace

void CameraImage::PassThrough(std::shared_ptr<Material> material) {
  // Set for a null material too, so the picture counts as passed on with nothing added to the
  // list.
  passed_ = true;
  if (material) materials_.push_back(std::move(material));
}

void Camera::setFieldOfView(float degrees) {
  // NaN keeps the old angle. The upper limit stays short of 180 degrees, where the tangent in
  // halfHeightAtUnitDepth has no finite value.
  fieldOfView_ = std::isnan(degrees) ? fieldOfView_ : mathf::Clamp(degrees, kMinimumFieldOfView, kMaximumFieldOfView);
}

void Camera::setNearPlane(float distance) {
  nearPlane_ = std::max(distance, kMinimumNearPlane);
  // A near plane raised past the far plane pushes it along: with the far plane at 5, a near plane
  // of 8 moves it to about 8.00001.
  farPlane_ = std::max(farPlane_, nearPlane_ + kMinimumNearPlane);
}

// The near plane wins here, so set it first when changing both: from 10 and 1000, asking for a far
// plane of 5 before a near plane of 1 leaves the far plane at about 10.
void Camera::setFarPlane(float distance) { farPlane_ = std::max(distance, nearPlane_ + kMinimumNearPlane); }

Camera* Camera::FindMain() {
  for (Camera* camera : All()) {
    // All includes disabled cameras, hence the second test.
    if (camera->main_ && camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::All() { return FindAllOfType<Camera>(); }

float Camera::aspect() {
  Vector2 size = Display::size();
  // Display::setSize keeps both sides at 1 or more, so the division is defined.
  return size.x / size.y;
}

// At 60 degrees this is about 0.577, so at depth 10 the view reaches 5.77 above and below its
// axis.
float Camera::halfHeightAtUnitDepth() const { return std::tan(fieldOfView_ * Deg2Rad * 0.5f); }

Vector3 Camera::ToView(Vector3 world) const {
  Transform at = transform();
  return at.rotation().inverse() * (world - at.position());
}

Vector3 Camera::WorldToScreen(Vector3 world) const {
  const Vector3 view = ToView(world);
  float depth = view.z;
  // Only the divisor is adjusted; the returned z stays the true depth. The sign is kept, so a
  // point just behind the camera still mirrors.
  if (std::fabs(depth) < kSmallestDepth) depth = std::signbit(depth) ? -kSmallestDepth : kSmallestDepth;
  const float halfHeight = halfHeightAtUnitDepth();
  const Vector2 size = Display::size();
  const float ndcX = view.x / (depth * halfHeight * aspect());
  const float ndcY = view.y / (depth * halfHeight);
  return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, view.z};
}

Vector3 Camera::WorldToScreenInFront(Vector3 world) const {
  Transform at = transform();
  const Vector3 forward = at.forward();
  const float depth = Vector3::Dot(forward, world - at.position());
  // The extra 1 % carries the point past the camera's plane: depth -2 moves forward by 2.02 to
  // depth 0.02, while a factor of 1 would stop at 0.
  if (depth <= 0) world = world - forward * (depth * 1.01f);
  return WorldToScreen(world);
}

Vector3 Camera::ScreenToWorld(Vector3 screen) const {
  const Vector2 size = Display::size();
  const float halfHeight = halfHeightAtUnitDepth();
  const float ndcX = screen.x / size.x * 2 - 1;
  const float ndcY = screen.y / size.y * 2 - 1;
  // Sideways offsets grow with depth, so at depth 0 every screen position gives the camera's own
  // position.
  const Vector3 view{ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z};
  Transform at = transform();
  return at.position() + at.rotation() * view;
}

Vector3 Camera::ViewportToWorld(Vector3 viewport) const {
  const Vector2 size = Display::size();
  return ScreenToWorld({viewport.x * size.x, viewport.y * size.y, viewport.z});
}

Ray Camera::RayThroughScreen(Vector2 screen) const {
  // The point at depth 1 gives the direction; the near plane the origin.
  const Vector3 atUnitDepth = ScreenToWorld({screen.x, screen.y, 1});
  const Vector3 direction = (atUnitDepth - transform().position()).normalized();
  return {ScreenToWorld({screen.x, screen.y, nearPlane_}), direction};
}

bool Camera::Sees(const Renderer& renderer) const {
  if (!renderer.isActiveAndEnabled()) return false;
  const int layer = renderer.sceneObject().layer();
  // The shift and the index into cullDistances_ both need a layer from 0 to 31. Unsigned
  // arithmetic lets layer 31 use the top bit.
  if ((static_cast<unsigned>(cullingMask_) & (1u << unsigned(layer))) == 0) return false;

  const Bounds box = renderer.bounds();
  const Vector3 center = ToView(box.center);
  // A sphere around the box: extents of (1, 2, 2) give radius 3. It reaches beyond the box's
  // faces, so a box slightly outside the view can still count as seen.
  const float radius = box.extents.magnitude();

  const float limit = cullDistances_[std::size_t(layer)] > 0 ? cullDistances_[std::size_t(layer)] : farPlane_;
  // Measured in a straight line to the centre, not along the forward axis, and without the radius.
  if ((box.center - transform().position()).magnitude() > limit) return false;

  // The bounds' sphere against the near and far planes, then the four sides.
  if (center.z + radius < nearPlane_ || center.z - radius > farPlane_) return false;
  const float halfHeight = halfHeightAtUnitDepth();
  const float halfWidth = halfHeight * aspect();
  auto outside = [&](float across, float half) {
    // The side plane through the camera at slope `half`, its normal pointing out of the view.
    const float length = std::sqrt(1 + half * half);
    // The absolute value folds both opposite sides into one test. With half 0.75 the length is
    // 1.25, so a centre at across 10 and depth 8 lies (10 - 6) / 1.25 = 3.2 outside: radius 3 is
    // out of view, radius 4 is in.
    return (std::fabs(across) - half * center.z) / length > radius;
  };
  return !outside(center.x, halfWidth) && !outside(center.y, halfHeight);
}

ScopedConnection Camera::AddImageStep(std::function<void(CameraImage&)> step) {
  // Puts the camera on the list that the frame pass walks; headless, its steps run from there.
  detail::FramePass::Get().cameras().Add(this);
  return imageSteps_.Connect(std::move(step));
}

const CameraImage& Camera::RunImageSteps() {
  // Starts afresh, so materials from the previous run do not pile up.
  lastImage_ = CameraImage{};
  imageSteps_.Emit(lastImage_);
  if (!lastImage_.passed()) lastImage_.PassUnchanged();
  return lastImage_;
}

void Camera::DeclareFields(FieldList<Camera>& fields) {
  fields.Add("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView, Range{kMinimumFieldOfView, kMaximumFieldOfView})
      .Add("nearPlane", &Camera::nearPlane, &Camera::setNearPlane)
      .Add("farPlane", &Camera::farPlane, &Camera::setFarPlane)
      .Add("cullingMask", &Camera::cullingMask, &Camera::setCullingMask)
      .Add(
          "cullDistances",
          [](const Camera& camera) {
            return std::vector<float>(camera.cullDistances_.begin(), camera.cullDistances_.end());
          },
          [](Camera& camera, std::vector<float> distances) {
            // A shorter list leaves the later layers at the far plane.
            camera.cullDistances_.fill(0);
            // Entries past the 32nd are dropped rather than written beyond the array.
            std::copy_n(distances.begin(), std::min(distances.size(), camera.cullDistances_.size()),
                        camera.cullDistances_.begin());
          })
      .Add("depth", &Camera::depth, &Camera::setDepth)
      .Add("main", &Camera::isMain, &Camera::setMain);
}

}  // namespace engine::render
