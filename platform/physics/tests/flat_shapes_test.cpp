/*
 * Checks flat ray casts against box shapes in the x, y plane: which boxes a ray meets, in what
 * order and at what distance. Each test places boxes through FlatBox, casts with CastFlatRayAll
 * and mostly compares the object names that Names pulls from the hits. Casts directly follow
 * changes to transforms, sizes or active state, with no engine step between, so a query has to see
 * the current state by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/FlatShapes.h"

namespace engine::physics {
namespace {

// The position is local: relative to the parent when one is given, otherwise the world position.
// The default empty object tests false and leaves the box at the root.
FlatBoxShape* FlatBox(const std::string& name, Vector3 position, Vector2 size, SceneObject parent = {}) {
  SceneObject object = SceneObject::Create(name);
  if (parent) object.transform().SetParent(parent.transform(), false);
  object.transform().setLocalPosition(position);
  auto* box = object.AddComponent<FlatBoxShape>();
  box->setSize(size);
  return box;
}

// Keeps the order of the hits, so comparing the result checks sorting as well as membership.
std::vector<std::string> Names(const std::vector<FlatRayHit>& hits) {
  std::vector<std::string> names;
  for (const FlatRayHit& hit : hits) names.push_back(hit.sceneObject.name());
  return names;
}

class FlatRays : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts its own Engine before
  // making objects.
  Engine engine;
};

TEST_F(FlatRays, EveryBoxOnTheRayNearestFirstWithItsObjectAndTag) {
  // Made out of order along +y; one beside the ray, one beyond its end.
  FlatBox("Far", {0, 8, 0}, {2, 2});
  FlatBox("Start", {0, 0, 0}, {2, 2})->sceneObject().setTag("GachaItem");
  FlatBox("Near", {0, 4, 0}, {2, 2});
  FlatBox("Beside", {3, 4, 0}, {2, 2});
  FlatBox("Beyond", {0, 20, 0}, {2, 2});

  // The direction has length 5, yet distances come back in world units: Near spans y 3..5 and is
  // hit at 3, not at 3 / 5.
  std::vector<FlatRayHit> hits = CastFlatRayAll({0, 0}, {0, 5}, 10);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Start", "Near", "Far"}));
  // Stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0) << "the ray starts inside";
  EXPECT_EQ(hits[0].tag(), "GachaItem");
  EXPECT_EQ(hits[0].shape->sceneObject(), hits[0].sceneObject);
  EXPECT_FLOAT_EQ(hits[1].distance, 3);
  EXPECT_FLOAT_EQ(hits[1].point.y, 3);
  EXPECT_FLOAT_EQ(hits[2].distance, 7);
  EXPECT_EQ(Names(CastFlatRayAll({0, 0}, {0, -1}, 10)), (std::vector<std::string>{"Start"}));
  EXPECT_TRUE(CastFlatRayAll({0, 0}, {0, 0}, 10).empty()) << "no direction";
}

TEST_F(FlatRays, ABoxFollowsItsObjectsWorldTransformAtTheQuery) {
  SceneObject strip = SceneObject::Create("Strip");
  FlatBox("Cell", {0, 10, 0}, {2, 2}, strip);
  // The cell spans y 9..11, out of reach for a ray of length 5.
  EXPECT_TRUE(CastFlatRayAll({0, 0}, {0, 1}, 5).empty());

  strip.transform().setPosition({0, -7, 0});
  std::vector<FlatRayHit> moved = CastFlatRayAll({0, 0}, {0, 1}, 5);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_FLOAT_EQ(moved[0].distance, 2) << "the cell now spans 2..4";

  // Turned a quarter about z and scaled by 3: the 2-wide cell lies across the ray 6 deep, with its
  // centre at (-3, -7) + 3 * (-10, 0).
  strip.transform().setRotation(Quaternion::AngleAxis(90, Vector3::forward()));
  strip.transform().setLocalScale({3, 3, 3});
  std::vector<FlatRayHit> turned = CastFlatRayAll({-43, -7}, {1, 0}, 100);
  ASSERT_EQ(turned.size(), 1u);
  // The cell's centre is at x -30 and its half width is 3, so the near face is at -33, 10 from the
  // start at -43.
  EXPECT_NEAR(turned[0].distance, 10, 1e-3f);
  EXPECT_NEAR(turned[0].point.x, -33, 1e-3f);
  EXPECT_EQ(CastFlatRayAll({-43, -10.5f}, {1, 0}, 100).size(), 0u) << "3 high, so y -10.5 passes below";

  FlatBoxShape* offset = FlatBox("Offset", {50, 0, 0}, {2, 2});
  offset->setOffset({0, 5});
  EXPECT_TRUE(CastFlatRayAll({50, 0}, {0, 1}, 3.5f).empty()) << "the offset box spans y 4..6";
  std::vector<FlatRayHit> offsetHits = CastFlatRayAll({50, 0}, {0, 1}, 4.5f);
  ASSERT_EQ(offsetHits.size(), 1u);
  EXPECT_FLOAT_EQ(offsetHits[0].distance, 4);
}

TEST_F(FlatRays, BoxesThatAreNotMet) {
  FlatBoxShape* flat = FlatBox("Flat", {0, 1, 0}, {0, 0});
  FlatBoxShape* line = FlatBox("Line", {0, 2, 0}, {3, 0});
  FlatBoxShape* off = FlatBox("Off", {0, 3, 0}, {1, 1});
  off->setEnabled(false);
  FlatBoxShape* hidden = FlatBox("Hidden", {0, 4, 0}, {1, 1});
  hidden->sceneObject().SetActive(false);
  FlatBoxShape* layered = FlatBox("Layered", {0, 5, 0}, {1, 1});
  layered->sceneObject().setLayer(kQueryIgnoredLayer);
  FlatBox("Met", {0, 6, 0}, {1, 1});

  EXPECT_EQ(Names(CastFlatRayAll({0, 0}, {0, 1}, 10)), (std::vector<std::string>{"Met"}));
  // The layer mask alone brings Layered back; the empty, disabled and inactive boxes stay out
  // whatever the mask.
  EXPECT_EQ(Names(CastFlatRayAll({0, 0}, {0, 1}, 10, kEveryLayer)), (std::vector<std::string>{"Layered", "Met"}));

  flat->setSize({1, 1});
  // A negative height still makes a box that rays meet, unlike the zero height before.
  line->setSize({1, -1});
  off->setEnabled(true);
  hidden->sceneObject().SetActive(true);
  EXPECT_EQ(Names(CastFlatRayAll({0, 0}, {0, 1}, 10)), (std::vector<std::string>{"Flat", "Line", "Off", "Hidden", "Met"}));
  SceneObject::DestroyNow(off->sceneObject());
  EXPECT_EQ(Names(CastFlatRayAll({0, 0}, {0, 1}, 10)), (std::vector<std::string>{"Flat", "Line", "Hidden", "Met"}));
}

}  // namespace
}  // namespace engine::physics
