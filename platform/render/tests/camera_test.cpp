/*
 * Checks cameras against points worked out by hand, and checks which objects they see, which
 * camera is the main one and when image steps run. The projection tests set the display size
 * first, because pixel positions and the view's width depend on it. Tests of image steps run whole
 * frames on the fixture's engine and compare the recorded calls. Computed positions are compared
 * within tolerances, as they are rounded floats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/tests/RenderFixture.h"

namespace engine::render::testing {
namespace {

using CameraTest = RenderTest;

// The distance from `point` to the ray's line, and how far along the ray its foot lies.
std::pair<float, float> OffRay(const Ray& ray, Vector3 point) {
  // The dot product is a distance only because the direction has unit length, which the round trip
  // test checks as well. A negative value means the point lies behind the ray's start.
  const float along = Vector3::Dot(point - ray.origin, ray.direction);
  return {(ray.At(along) - point).magnitude(), along};
}

// Projects known points, then goes back in two ways: by screen point with depth, and by a ray
// through the pixel. Points are chosen as fractions of the half view, so the expected pixel needs
// no camera code: -0.9 on a screen 1080 wide is 0.05 * 1080 = 54.
TEST_F(CameraTest, WorldToScreenToRayRoundTripsAcrossFieldsOfViewAndScreens) {
  struct Case {
    float fieldOfView;
    Vector2 screen;
  };
  // Narrow to very wide views, on portrait, landscape and square screens, so that a mix-up of
  // width and height shows.
  const Case cases[] = {{27, {1080, 1920}}, {60, {1080, 1920}}, {1, {1920, 1080}}, {90, {800, 600}}, {150, {640, 640}}};
  // Posed away from the origin, so a projection that forgets the pose shows.
  Camera* camera = MakeCamera({3, 1.5f, -4}, Quaternion::Euler(10, 35, 0));
  const Transform pose = camera->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE("fov " + std::to_string(c.fieldOfView) + " screen " + std::to_string(int(c.screen.x)) + "x" +
                 std::to_string(int(c.screen.y)));
    Display::setSize(c.screen);
    camera->setFieldOfView(c.fieldOfView);
    // Points spread over the view, at several depths, each inside the field of view.
    const float half = std::tan(c.fieldOfView * Deg2Rad / 2);
    for (Vector3 view : {Vector3{0, 0, 5}, Vector3{0.4f, -0.3f, 20}, Vector3{-0.9f, 0.9f, 300}}) {
      const float depth = view.z;
      // Half the view's height at a depth is half * depth, and its half width is that times the
      // aspect. With 90 degrees on 800 x 600, {-0.9, 0.9} at depth 300 becomes x -360 and y 270.
      const Vector3 local{view.x * half * depth * c.screen.x / c.screen.y, view.y * half * depth, depth};
      const Vector3 world = pose.TransformPoint(local);
      const Vector3 screen = camera->WorldToScreen(world);
      // The tolerance grows with the depth, as float rounding does: 0.0005 at depth 5 and 0.03 at
      // 300.
      EXPECT_NEAR(screen.z, depth, depth * 1e-4f);
      EXPECT_NEAR(screen.x, (view.x + 1) / 2 * c.screen.x, 0.05f);
      EXPECT_NEAR(screen.y, (view.y + 1) / 2 * c.screen.y, 0.05f);
      ExpectNear(camera->ScreenToWorld(screen), world, depth * 1e-4f);

      const Ray ray = camera->RayThroughScreen({screen.x, screen.y});
      EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
      auto [off, along] = OffRay(ray, world);
      EXPECT_LT(off, depth * 1e-4f);
      // The distance to the line alone would also accept a ray pointing the opposite way.
      EXPECT_GT(along, 0);
      // The ray starts on the near plane.
      EXPECT_NEAR(Vector3::Dot(ray.origin - pose.position(), pose.forward()), camera->nearPlane(), 1e-4f);
    }
  }
}

TEST_F(CameraTest, ScreenPixelsCountFromTheLowerLeftAndViewportSpansZeroToOne) {
  Display::setSize({1000, 500});
  Camera* camera = MakeCamera();
  camera->setFieldOfView(90);  // at depth 1 the view is 2 high and 4 wide
  ExpectNear(camera->WorldToScreen({0, 0, 1}), {500, 250, 1}, 1e-3f);
  ExpectNear(camera->WorldToScreen({-2, -1, 1}), {0, 0, 1}, 1e-3f);
  ExpectNear(camera->WorldToScreen({2, 1, 1}), {1000, 500, 1}, 1e-3f);
  // At depth 3 the view is three times as large as at depth 1: 12 wide and 6 high, so its lower
  // left corner is {-6, -3}.
  ExpectNear(camera->ViewportToWorld({0, 0, 3}), {-6, -3, 3}, 1e-4f);
  ExpectNear(camera->ViewportToWorld({0.5f, 0.5f, 3}), {0, 0, 3}, 1e-4f);
  ExpectNear(camera->ViewportToWorld({1, 1, 3}), {6, 3, 3}, 1e-4f);
}

TEST_F(CameraTest, PointsBehindTheCameraProjectMirroredWithANegativeDepth) {
  Display::setSize({1000, 1000});
  Camera* camera = MakeCamera({0, 0, 10}, Quaternion::Euler(0, 180, 0));  // looking down -z
  // Up and to the camera's right, but behind it: the screen point lands lower left.
  const Vector3 behind = camera->WorldToScreen({-2, 2, 12});
  // Turned by 180 degrees, the camera has -x on its right, so the point is 2 right, 2 up and 2
  // behind. Dividing by the depth of -2 flips both signs and puts it below and left of the centre
  // at 500.
  EXPECT_NEAR(behind.z, -2, 1e-5f);
  EXPECT_LT(behind.x, 500);
  EXPECT_LT(behind.y, 500);
  // Level with the camera the result stays finite.
  const Vector3 level = camera->WorldToScreen({1, 1, 10});
  // The depth here is 0, where a plain division would give infinity; only a finite result is asked
  // for, not a particular pixel.
  EXPECT_TRUE(std::isfinite(level.x) && std::isfinite(level.y));
  EXPECT_NEAR(level.z, 0, 1e-6f);
}

TEST_F(CameraTest, InFrontProjectionMovesPointsLevelWithOrBehindTheCameraJustInFront) {
  Display::setSize({1080, 1920});
  Camera* camera = MakeCamera({1, 2, 3}, Quaternion::Euler(0, 90, 0));  // looking down +x
  struct Case {
    const char* what;
    Vector3 world;
    Vector3 projectedAs;
  };
  // The camera is at x 1, and a point d behind it is expected d / 100 in front: x -9 is 10 behind
  // and becomes 1.1, x -1 is 2 behind and becomes 1.02. The other coordinates stay. Their offsets
  // are tiny because 0.001 at depth 0.1 moves a point on the screen as far as 0.1 does at depth
  // 10.
  const Case cases[] = {
      {"in front: unchanged", {6, 2.5f, 3}, {6, 2.5f, 3}},
      {"10 behind: 0.1 in front", {-9, 2.001f, 3.001f}, {1.1f, 2.001f, 3.001f}},
      {"2 behind: 0.02 in front", {-1, 2.0001f, 3}, {1.02f, 2.0001f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 expected = camera->WorldToScreen(c.projectedAs);
    const Vector3 actual = camera->WorldToScreenInFront(c.world);
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    EXPECT_GT(actual.z, 0);
  }
  // In the camera's plane the shift is zero: the point stays level with the camera.
  EXPECT_NEAR(camera->WorldToScreenInFront({1, 2.5f, 4}).z, 0, 1e-5f);
}

TEST_F(CameraTest, CullingMaskLayerDistancesAndTheViewDecideWhatACameraSees) {
  Display::setSize({1000, 1000});
  Camera* camera = MakeCamera();
  camera->setFieldOfView(90);
  camera->setFarPlane(100);
  camera->setCullingMask(~(1 << 5));  // everything but layer 5
  Camera::CullDistances distances{};
  // The other layers keep a distance of 0, which sets no limit of its own: the layer 0 cube at 90
  // must still be seen.
  distances[10] = 15;
  camera->setCullDistances(distances);

  struct Case {
    const char* what;
    Vector3 position;
    int layer;
    bool seen;
  };
  // The cubes are 1 unit wide, so those at 14 and 16 lie wholly on either side of the 15 units. At
  // 90 degrees the view reaches 10 to the side at depth 10: the cube at x 10.4 starts at 9.9 and
  // is partly inside, while the one at x 30 is far out.
  const Case cases[] = {
      {"in view", {0, 0, 10}, 0, true},
      {"layer left out of the mask", {0, 0, 10}, 5, false},
      {"layer 10 within its 15 units", {0, 0, 14}, 10, true},
      {"layer 10 beyond its 15 units", {0, 0, 16}, 10, false},
      {"layer without a distance sees to the far plane", {0, 0, 90}, 0, true},
      {"beyond the far plane", {0, 0, 120}, 0, false},
      {"behind the camera", {0, 0, -10}, 0, false},
      {"off to the side", {30, 0, 10}, 0, false},
      {"straddling the side", {10.4f, 0, 10}, 0, true},
      {"layer 31 in a mask of every layer but 5", {0, 0, 10}, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(camera->Sees(*MakeCube(c.position, c.layer)), c.seen);
  }

  // Both cubes stand where the first case was seen, so only the disabled renderer or the inactive
  // object can explain the refusal.
  PlainRenderer* hidden = MakeCube({0, 0, 10});
  hidden->setEnabled(false);
  EXPECT_FALSE(camera->Sees(*hidden));
  PlainRenderer* inactive = MakeCube({0, 0, 10});
  inactive->sceneObject().SetActive(false);
  EXPECT_FALSE(camera->Sees(*inactive));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledMarkedOneAndAllListsDisabledOnesToo) {
  Camera* plain = MakeCamera({}, Quaternion::identity(), "Plain");
  Camera* offMain = MakeCamera({}, Quaternion::identity(), "OffMain");
  // Marked as main and made earlier than the other marked camera, so a search that ignored the
  // enabled state would return this one.
  offMain->setMain(true);
  offMain->setEnabled(false);
  EXPECT_EQ(Camera::FindMain(), nullptr);

  Camera* main = MakeCamera({}, Quaternion::identity(), "Main");
  main->setMain(true);
  EXPECT_EQ(Camera::FindMain(), main);
  EXPECT_EQ(Camera::All(), (std::vector<Camera*>{plain, offMain, main}));

  // An inactive object takes its camera out of the full list too, whereas a camera that is merely
  // disabled stays in it.
  main->sceneObject().SetActive(false);
  EXPECT_EQ(Camera::FindMain(), nullptr);
  EXPECT_EQ(Camera::All(), (std::vector<Camera*>{plain, offMain}));
}

TEST_F(CameraTest, ImageStepsRunInOrderOncePerFrameWhileTheCameraIsOn) {
  Camera* camera = MakeCamera();
  auto fade = std::make_shared<Material>(Shader::ByName("Hidden/FadeCameraShader"));
  // Declared before the connections whose steps capture it by reference, so it is destroyed after
  // them.
  std::vector<std::string> calls;
  ScopedConnection first = camera->AddImageStep([&](CameraImage& image) {
    calls.push_back("first");
    image.PassThrough(fade);
  });
  // This step does not pass the image on, so the list checked below holds just the first step's
  // material.
  ScopedConnection second = camera->AddImageStep([&](CameraImage&) { calls.push_back("second"); });

  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(camera->lastImage().materials(), (std::vector<std::shared_ptr<Material>>{fade}));

  first.Disconnect();
  calls.clear();
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(camera->lastImage().passed());  // no step passed it on: it went through unchanged
  EXPECT_TRUE(camera->lastImage().materials().empty());

  camera->setEnabled(false);
  calls.clear();
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(calls.empty());
}

// The trace puts the image step between a system of the after-update stage and one of the
// end-of-frame stage, so steps work on what the updates left.
TEST_F(CameraTest, ImageStepsRunInThePreRenderStageAfterTheFramesUpdates) {
  Camera* camera = MakeCamera();
  std::vector<std::string> trace;
  ScopedConnection step = camera->AddImageStep([&](CameraImage&) { trace.push_back("image step"); });
  SystemHandle late = engine.AddSystem(FrameStage::AfterUpdate, 100, [&] { trace.push_back("after update"); });
  SystemHandle ending = engine.AddSystem(FrameStage::EndOfFrame, -100, [&] { trace.push_back("end of frame"); });
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"after update", "image step", "end of frame"}));
}

TEST_F(CameraTest, FieldsKeepTheirRanges) {
  Camera* camera = MakeCamera();
  // Only a value above 0 is required here, while 400 must become exactly 179: at 180 degrees the
  // half angle is 90, where the tangent has no finite value.
  camera->setFieldOfView(0);
  EXPECT_GT(camera->fieldOfView(), 0);
  camera->setFieldOfView(400);
  EXPECT_EQ(camera->fieldOfView(), 179);
  camera->setNearPlane(50);
  // The near plane is already at 50, so a far plane of 10 would turn the range around. The test
  // asks for the order of the two, not for a particular distance.
  camera->setFarPlane(10);
  EXPECT_GT(camera->farPlane(), camera->nearPlane());
  // Zero and negative sides both become 1, so dividing by the height for the aspect stays defined.
  Display::setSize({0, -5});
  EXPECT_EQ(Display::size(), (Vector2{1, 1}));
}

}  // namespace
}  // namespace engine::render::testing
