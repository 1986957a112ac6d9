/*
 * Drives the outline effect, the animation switcher, the vision registry, the bullet trail and the
 * on-screen target marker through a real engine instance. A test builds scene objects, runs frames
 * where the effect works per frame, and then reads the resulting fields, materials and transforms.
 * Setup between BeginConstruction and EndConstruction lets fields assigned after AddComponent be
 * in place when a component does its startup work, so those assignments must stay inside the
 * bracket. The outline tests share one enemy builder, while the marker tests must call Build
 * before they touch the view, because its pointers are null until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/effects/FxParticleSystem.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/effects/TargetIndicatorView.h"
#include "game/gameplay/effects/VisionController.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/tests/RenderFixture.h"

namespace {

using engine::render::testing::ShippedContent;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using engine::render::Material;
using engine::render::Mesh;

// The tolerance applies to each axis separately and not to the distance, and a failing axis does
// not stop the other two from being reported.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The two lists are matched by index, so the caller has to pass one normal for each vertex.
std::shared_ptr<Mesh> MeshOf(std::vector<Vector3> vertices, std::vector<Vector3> normals) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  return mesh;
}

// A cube of 24 vertices, three at each corner, each with its face's normal.
std::shared_ptr<Mesh> SplitCube() {
  std::vector<Vector3> vertices, normals;
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the corner number choose the sign on x, y and z: corner 5 is binary
    // 101 and gives (0.5, -0.5, 0.5).
    Vector3 at{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
    // Doubling a coordinate of 0.5 gives a unit normal. The three normals at a corner therefore
    // add up to twice the corner's own position, which is what lets the tests use the normalized
    // position as the expected smooth normal.
    for (Vector3 face : {Vector3{at.x * 2, 0, 0}, Vector3{0, at.y * 2, 0}, Vector3{0, 0, at.z * 2}}) {
      vertices.push_back(at);
      normals.push_back(face);
    }
  }
  return MeshOf(vertices, normals);
}

TEST(SmoothNormals, SumTheNormalsOfEachExactPosition) {
  {
    SCOPED_TRACE("a cube with split normals");
    auto cube = SplitCube();
    std::vector<Vector3> smooth = OutlineRen::SmoothNormals(*cube);
    ASSERT_EQ(smooth.size(), 24u);
    // For the corner (0.5, -0.5, 0.5) the normals add up to (1, -1, 1), which normalizes to about
    // (0.577, -0.577, 0.577), the same direction as the corner seen from the centre. All three
    // copies of a corner must get this value, or the outline would split along the cube's edges.
    for (std::size_t i = 0; i < smooth.size(); ++i) ExpectNear(smooth[i], cube->vertices()[i].normalized());
  }
  {
    SCOPED_TRACE("-0 and 0 are one position; a lone vertex keeps its normal");
    // The two zeros compare equal but differ in their bits, so grouping by raw bytes would
    // separate the first two vertices. The third normal has length 3 on purpose: it shows that a
    // group of one is passed through without being normalized.
    auto mesh = MeshOf({{0, 1, 0}, {-0.0f, 1, -0.0f}, {5, 5, 5}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 3}});
    std::vector<Vector3> smooth = OutlineRen::SmoothNormals(*mesh);
    ExpectNear(smooth[0], Vector3{1, 1, 0}.normalized());
    ExpectNear(smooth[1], Vector3{1, 1, 0}.normalized());
    EXPECT_EQ(smooth[2], (Vector3{0, 0, 3}));
  }
  {
    SCOPED_TRACE("normals that cancel give zero");
    // The third vertex is only 0.0001 away from the others, yet it has to stay in a group of its
    // own. A position match with a tolerance would merge it and turn the zero sum into (0, 1, 0).
    auto mesh = MeshOf({{1, 2, 3}, {1, 2, 3}, {1, 2, 3.0001f}}, {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}});
    std::vector<Vector3> smooth = OutlineRen::SmoothNormals(*mesh);
    // The comparison is exact, so normalizing a zero sum has to yield plain zeros and not NaN,
    // which would compare unequal.
    EXPECT_EQ(smooth[0], Vector3::zero());
    EXPECT_EQ(smooth[1], Vector3::zero());
    EXPECT_EQ(smooth[2], (Vector3{0, 1, 0}));
  }
}

class OutlineTest : public ::testing::Test {
 protected:
  // The engine is started on the shipped content because the outline's materials are loaded by
  // path, as the lookup of "Materials/OutlineFill" further down shows.
  OutlineTest() : engine(ShippedContent()) {}

  // An enemy with `renderers` plain renderers drawing `mesh`, each with one material of its own.
  OutlineRen* Enemy(const std::shared_ptr<Mesh>& mesh, int renderers = 1, bool bake = false) {
    // Meshes, materials and bake settings are all assigned before the bracket closes, so the
    // outline starts with its renderers complete. The child parts must exist by then too, since
    // their renderers end up in the outline's list.
    engine.BeginConstruction();
    SceneObject enemy = SceneObject::Create("Enemy");
    for (int i = 0; i < renderers; ++i) {
      SceneObject part = SceneObject::Create("Part");
      part.transform().SetParent(enemy.transform());
      part.AddComponent<engine::render::MeshHolder>()->setMesh(mesh);
      // One material per renderer makes the slot counts predictable: slot 0 is this one, and the
      // mask and fill follow in slots 1 and 2.
      part.AddComponent<engine::render::PlainRenderer>()->setSharedMaterial(std::make_shared<Material>());
    }
    auto* outline = enemy.AddComponent<OutlineRen>();
    // Baking fills bakeKeys and bakeValues while still under construction, with one entry for the
    // single mesh used here.
    if (bake) {
      outline->precomputeOutline = true;
      outline->ApplyEditedSettings();
    }
    engine.EndConstruction();
    return outline;
  }
  // Needs an outline with at least one renderer, since front() on an empty list is undefined.
  static engine::render::Renderer* FirstRenderer(OutlineRen* outline) { return outline->renderers.front().get(); }

  engine::Engine engine;
};

TEST_F(OutlineTest, MakesItsOwnMaterialCopiesAndWritesASharedMeshOnce) {
  auto mesh = SplitCube();
  OutlineRen* first = Enemy(mesh, 4);
  // Taken after the first enemy, whose startup is allowed to write the mesh. The next five add
  // twenty more renderers of the same mesh, and a rewrite by even one of them would raise the
  // version.
  const auto version = mesh->version();
  for (int i = 0; i < 5; ++i) Enemy(mesh, 4);
  EXPECT_EQ(mesh->version(), version);  // the later enemies found it registered
  // The smooth normals travel in texture coordinate channel 3 with three components, so that
  // channel is not free for other data on an outlined mesh.
  EXPECT_EQ(mesh->uvDimension(3), 3);
  ExpectNear(mesh->uvs(3)[0], mesh->vertices()[0].normalized());
  EXPECT_EQ(first->renderers.size(), 4u);
  EXPECT_EQ(first->outlineMaskMaterial->name(), "OutlineMask (Instance)");
  EXPECT_EQ(first->outlineFillMaterial->name(), "OutlineFill (Instance)");
  // The fill must be a different object from the loaded resource. If enemies wrote to the shared
  // one, a colour or mode set on one would show on the others.
  EXPECT_NE(first->outlineFillMaterial, engine::BuiltinResources::Load<Material>("Materials/OutlineFill"));
}

TEST_F(OutlineTest, TakesBakedNormalsFromTheListsAndGivesSkinnedMeshesZeros) {
  auto baked = SplitCube();
  OutlineRen* maker = Enemy(baked, 1, true);
  ASSERT_EQ(maker->bakeKeys.size(), 1u);
  ASSERT_EQ(maker->bakeValues.size(), 1u);
  // Another mesh whose lists say something no computation would give: the lists win.
  auto other = SplitCube();
  engine.BeginConstruction();
  SceneObject enemy = SceneObject::Create("Enemy");
  // One object carries both a plain and a skinned renderer, so a single outline has to handle the
  // two kinds of mesh in the same startup.
  enemy.AddComponent<engine::render::MeshHolder>()->setMesh(other);
  enemy.AddComponent<engine::render::PlainRenderer>();
  auto skinnedMesh = SplitCube();
  enemy.AddComponent<engine::render::SkinnedRenderer>()->setSharedMesh(skinnedMesh);
  auto* outline = enemy.AddComponent<OutlineRen>();
  outline->bakeKeys = {other};
  // The list holds 24 entries, one per vertex of the cube, and belongs to the key at the same
  // index. The component has already been added here, so this works only because the construction
  // bracket is still open.
  outline->bakeValues = {ListVector3{std::vector<Vector3>(24, Vector3{0, 0, 7})}};
  engine.EndConstruction();
  EXPECT_EQ(other->uvs(3)[5], (Vector3{0, 0, 7}));
  // A skinned mesh gets a two-component channel, read back here as vectors with z at zero. Its
  // real normals are never stored there, whatever the plain renderer beside it receives.
  EXPECT_EQ(skinnedMesh->uvDimension(3), 2);
  EXPECT_EQ(skinnedMesh->uvs(3), std::vector<Vector3>(24, Vector3::zero()));
  // Bake lists that no longer fit are dropped when the settings are edited.
  outline->bakeValues.clear();
  outline->ApplyEditedSettings();
  EXPECT_TRUE(outline->bakeKeys.empty());
}

TEST_F(OutlineTest, WritesTheModeTableAndTheColourOnlyAfterAChange) {
  OutlineRen* outline = Enemy(SplitCube());
  struct Case {
    OutlineRen::Mode mode;
    float maskZTest, fillZTest, width;
  };
  for (Case test : {Case{OutlineRen::Mode::OutlineAll, 8, 8, 3}, Case{OutlineRen::Mode::OutlineVisible, 8, 4, 3},
                    Case{OutlineRen::Mode::OutlineHidden, 8, 5, 3}, Case{OutlineRen::Mode::OutlineAndSilhouette, 4, 8, 3},
                    Case{OutlineRen::Mode::SilhouetteOnly, 4, 5, 0}}) {
    SCOPED_TRACE(int(test.mode));
    // The width is set to 3 again for each row, so the 0 expected from SilhouetteOnly can come
    // only from the mode. That mode overrides the width in the material.
    outline->OutlineWidth(3);
    outline->OutlineMode(test.mode);
    outline->OutlineColor({1, 0, 0, 1});
    // The setters only take effect in the materials when a frame runs, and that frame also clears
    // needsUpdate. Reading the materials before it would show the previous row's values.
    engine.RunFrame(0.02);
    EXPECT_EQ(outline->outlineMaskMaterial->GetFloat("_ZTest"), test.maskZTest);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_ZTest"), test.fillZTest);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), test.width);
    EXPECT_EQ(outline->outlineFillMaterial->GetColor("_OutlineColor"), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(outline->needsUpdate);
  }
  // Material versions rise with writes, so equal versions after two idle frames prove that the
  // outline does not rewrite unchanged values on each frame.
  const auto mask = outline->outlineMaskMaterial->version(), fill = outline->outlineFillMaterial->version();
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  EXPECT_EQ(outline->outlineMaskMaterial->version(), mask);
  EXPECT_EQ(outline->outlineFillMaterial->version(), fill);
}

TEST_F(OutlineTest, EnablingAgainLeavesOnePairAndRemovalTakesItOff) {
  OutlineRen* outline = Enemy(SplitCube(), 2);
  auto* renderer = FirstRenderer(outline);
  auto expectSlots = [&](std::size_t count) {
    for (const auto& held : outline->renderers) EXPECT_EQ(held->materialCount(), count);
  };
  // Three slots are the part's own material plus the mask and the fill. A second pair added by
  // enabling again would make five, and the outline would be drawn twice.
  expectSlots(3);
  EXPECT_EQ(renderer->sharedMaterials()[1], outline->outlineMaskMaterial);
  EXPECT_EQ(renderer->sharedMaterials()[2], outline->outlineFillMaterial);
  outline->setEnabled(false);
  expectSlots(3);  // disabling removes nothing
  outline->setEnabled(true);
  // Switching the whole object off and on is a second route to being enabled again, besides the
  // component's own switch, and it too must find the pair already in place.
  outline->sceneObject().SetActive(false);
  outline->sceneObject().SetActive(true);
  expectSlots(3);
  outline->RemoveOutlineMaterials();
  expectSlots(1);
  // After an explicit removal, enabling has to put the pair back. The check for an existing pair
  // must therefore look at what the renderers hold now and not at whether a pair was ever added.
  outline->setEnabled(false);
  outline->setEnabled(true);
  expectSlots(3);
}

TEST(AnimationController, SwitchesStatesByNameAndPicksOneOfTwoVariants) {
  engine::Engine engine;
  engine::LogCapture quiet;  // the bare animator has no states and says so
  SceneObject character = SceneObject::Create("Enemy");
  auto* animator = character.AddComponent<engine::anim::Animator>();
  auto* controller = character.AddComponent<Controller::AnimationController>();
  // Holds before any frame has run, so the controller picks up the animator beside it when it is
  // created. The animator is added first for that reason.
  ASSERT_EQ(controller->animAll.get(), animator);

  controller->ChangeAnimStateString("Walk");
  EXPECT_EQ(controller->currentState, "Walk");
  // Changes by enum and by name are recorded in separate fields, so code that reads currentState
  // does not notice a change made through the enum.
  controller->ChangeAnimState(Controller::AnimationController::AnimState::Crawl_Stop);
  EXPECT_EQ(controller->currAnimState, Controller::AnimationController::AnimState::Crawl_Stop);
  EXPECT_EQ(controller->currentState, "Walk");  // by enum is not by name
  controller->AnimeStart();
  EXPECT_EQ(controller->currAnimState, Controller::AnimationController::AnimState::RifleSprintStart);

  // The pair it just played: nothing. Another pair: either, by the draw, about evenly.
  int second = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    // A state outside the pair is restored before each draw, because a current state that belongs
    // to the pair would suppress the draw altogether.
    controller->currentState = "Walk";
    engine::RandomNumbers::Get().Seed(seed);
    controller->ChangeAnimStateStringRandom("Idle_A", "Idle_B");
    const std::string played = controller->currentState;
    EXPECT_EQ(played, controller->randomAnimInt == 1 ? "Idle_B" : "Idle_A");
    second += controller->randomAnimInt;
    // No draw can give 7, so finding it untouched afterwards shows that neither call drew a
    // number. The second call swaps the names to cover the playing state in either position.
    controller->randomAnimInt = 7;
    controller->ChangeAnimStateStringRandom("Idle_A", "Idle_B");
    controller->ChangeAnimStateStringRandom("Idle_B", "Idle_A");
    EXPECT_EQ(controller->currentState, played);
    EXPECT_EQ(controller->randomAnimInt, 7);
  }
  // Two hundred even draws give 100 on average with a standard deviation of about 7, so the limits
  // lie some four deviations out. The seeds are fixed, which makes the count the same on each run.
  EXPECT_GT(second, 70);
  EXPECT_LT(second, 130);

  // Without an animator every change by name is ignored.
  auto* bare = SceneObject::Create("Ally").AddComponent<Controller::AnimationController>();
  bare->ChangeAnimStateString("Walk");
  bare->ChangeAnimStateStringRandom("Idle_A", "Idle_B");
  EXPECT_EQ(bare->currentState, "");
  EXPECT_EQ(bare->randomAnimInt, 0);
}

TEST(VisionAndTrail, TheRegistryListsThermalThenNightAndTheTrailFollowsTheBullet) {
  engine::Engine engine;
  SceneObject holder = SceneObject::Create("Effects");
  // All three systems sit on one object, so the registry has to refer to components. A list of
  // objects could not tell them apart.
  auto* thermal1 = holder.AddComponent<FxParticleSystem>();
  auto* thermal2 = holder.AddComponent<FxParticleSystem>();
  auto* night = holder.AddComponent<FxParticleSystem>();
  auto* vision = SceneObject::Create("Vision").AddComponent<VisionController>();
  // The groups are assigned before the first frame, which is when the combined list is expected to
  // be filled. Its order is by group and then by position within the group.
  vision->TrijiconThermal = {thermal1, thermal2};
  vision->VulcanMgNight = {night};
  engine.RunFrame(0.02);
  EXPECT_EQ(vision->listVision, (std::vector<engine::Ref<engine::Component>>{thermal1, thermal2, night}));
  EXPECT_EQ(VisionController::Instance(), vision);

  auto* trail = SceneObject::Create("Trail").AddComponent<FxParticleSystem>();
  SceneObject bullet = SceneObject::Create("GoldenBullet");
  // A yaw of 90 degrees turns +z into +x, which is where the expected forward of (1, 0, 0) comes
  // from. The trail copies rotation as well as position.
  bullet.transform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));
  trail->goldenBullet = bullet;
  engine.RunFrame(0.02);
  // Three systems were created earlier in this test, yet the instance is the trail, so the latest
  // one takes the place over.
  EXPECT_EQ(FxParticleSystem::Instance(), trail);
  ExpectNear(trail->transform().position(), {1, 2, 3});
  ExpectNear(trail->transform().forward(), {1, 0, 0});
  bullet.transform().setPosition({4, 5, 6});
  engine.RunFrame(0.02);
  ExpectNear(trail->transform().position(), {4, 5, 6});
  SceneObject::Destroy(bullet);
  // Two frames leave room for the destruction to be carried out and for the trail to notice it.
  // The parked position is compared exactly because it is a constant and not a computed value.
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  EXPECT_EQ(trail->transform().position(), FxParticleSystem::kParked);
}

// A camera at the origin looking along +z onto a 1000 x 1000 display, a border rectangle in a
// screen-space canvas and a 100 x 100 marker in it.
class MarkerTest : public ::testing::Test {
 protected:
  void Build(Vector2 borderSize) {
    engine::render::Display::setSize({1000, 1000});
    SceneObject cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject.AddComponent<engine::render::Camera>();
    camera->setMain(true);
    // At 90 degrees half the view is as wide as the depth, so a target at (40, 0, 50) lies 40/50
    // of the way to the edge: 0.8 x 500 = 400 pixels right of the middle.
    camera->setFieldOfView(90);
    SceneObject canvas = SceneObject::Create("Canvas");
    auto* canvasRect = canvas.AddComponent<engine::ui::RectTransform>();
    canvasRect->setSizeDelta({1000, 1000});
    // The canvas is centred on the display, so an anchored position of zero in the border is the
    // middle of the screen.
    canvas.transform().setPosition({500, 500, 0});
    SceneObject border = SceneObject::Create("Border");
    border.transform().SetParent(canvas.transform(), false);
    border.AddComponent<engine::ui::RectTransform>()->setSizeDelta(borderSize);
    SceneObject marker = SceneObject::Create("Marker");
    marker.transform().SetParent(border.transform(), false);
    // The view's bounds are asserted directly after Build without a frame, so its sizes, parent
    // and references have to be ready by EndConstruction.
    engine.BeginConstruction();
    marker.AddComponent<engine::ui::RectTransform>()->setSizeDelta({100, 100});
    image = marker.AddComponent<engine::ui::Image>();
    SceneObject arrowObject = SceneObject::Create("Arrow");
    arrowObject.transform().SetParent(marker.transform(), false);
    arrow = arrowObject.transform();
    view = marker.AddComponent<TargetIndicatorView>();
    view->indicatorImage = image;
    view->_indicatorDirectionImage = arrow;
    view->_indicatorImageColor = {0, 1, 0, 1};
    // The camera doubles as the player, which puts the distance measurement at the origin: a
    // target at (0, 0, 20) is 20 away.
    view->player = cameraObject.transform();
    engine.EndConstruction();
    targetObject = SceneObject::Create("Target");
  }

  engine::Engine engine;
  TargetIndicatorView* view = nullptr;
  engine::ui::Image* image = nullptr;
  engine::Transform arrow;
  SceneObject targetObject;
};

TEST_F(MarkerTest, HidesWithoutATargetAndOtherwiseClampsPointsAndScales) {
  Build({600, 600});
  // Half of the 100 pixel marker is kept inside each edge: 0 + 50 and 1000 - 50 on the screen, and
  // -300 + 50 and 300 - 50 in the 600 pixel border.
  EXPECT_EQ(view->_ScreenMin, (Vector2{50, 50}));
  EXPECT_EQ(view->_ScreenMax, (Vector2{950, 950}));
  EXPECT_EQ(view->_RectMin, (Vector2{-250, -250}));
  EXPECT_EQ(view->_RectMax, (Vector2{250, 250}));
  engine.RunFrame(0.02);
  EXPECT_EQ(image->color(), Color::clear());

  view->target = targetObject.transform();
  // Anchored positions count pixels from the border's middle. Beyond a distance of 35 the scale is
  // 1, below it the distance divided by 35, and at 10 it is 0. At exactly 35 neither rule applies.
  struct Case {
    const char* name;
    Vector3 target;
    bool arrowShown;
    Vector2 anchored;
    float scale;  // NAN: unchanged from 0.5
  };
  for (Case test : {
           Case{"ahead, inside the border, far", {0, 0, 50}, false, {0, 0}, 1},
           Case{"at 35: the size stays", {0, 0, 35}, false, {0, 0}, NAN},
           Case{"at 20", {0, 0, 20}, false, {0, 0}, 20.0f / 35},
           Case{"at 10: gone", {0, 0, 10}, false, {0, 0}, 0},
           Case{"right, outside the border", {40, 0, 50}, true, {250, 0}, 1},
           Case{"behind, to the left", {-40, 0, -50}, true, {-250, 0}, 1},
       }) {
    SCOPED_TRACE(test.name);
    targetObject.transform().setPosition(test.target);
    // Starting from 0.5 makes an untouched scale visible. Without this reset the row at 35 would
    // find the 1 left by the row before it.
    view->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    engine.RunFrame(0.02);
    // The colour returns even when the scale is 0: a near target is hidden by its size, a missing
    // one by the clear colour.
    EXPECT_EQ(image->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(arrow.sceneObject().activeSelf(), test.arrowShown);
    auto* rect = view->FindComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition().x, test.anchored.x, 0.5f);
    // For the target behind, a plain perspective divide gives -40 / -50 = +0.8 and would place the
    // marker on the right. The expected -250 requires the view to reverse that side.
    EXPECT_NEAR(rect->anchoredPosition().y, test.anchored.y, 0.5f);
    float expected = std::isnan(test.scale) ? 0.5f : test.scale;
    EXPECT_NEAR(view->transform().localScale().x, expected, 1e-5f);
    if (test.arrowShown) {
      // The arrow's up points away from the middle, toward the target's side.
      EXPECT_NEAR(arrow.up().x, test.anchored.x > 0 ? -1.0f : 1.0f, 1e-4f);
    }
  }
}

TEST_F(MarkerTest, ABorderSmallerThanTheMarkerHoldsItAtTheLowerBound) {
  Build({60, 60});
  // Half the border less half the marker is 30 - 50 = -20, so the bounds cross: the minimum is 20
  // and the maximum -20. The clamp must cope with this order, for which std::clamp is undefined.
  EXPECT_EQ(view->_RectMin, (Vector2{20, 20}));
  EXPECT_EQ(view->_RectMax, (Vector2{-20, -20}));
  view->target = targetObject.transform();
  // The target projects to 400 pixels right and up. Limiting that to the maximum gives -20, and
  // raising it to the minimum gives 20, so the lower bound has to be applied last.
  targetObject.transform().setPosition({40, 40, 50});
  engine.RunFrame(0.02);
  auto* rect = view->FindComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{20, 20}));
}

}  // namespace
