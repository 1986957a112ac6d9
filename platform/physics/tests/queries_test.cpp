#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/tests/PhysicsScene.h"

namespace engine::physics {
namespace {

using testing::Box;
using testing::Place;
using testing::Sphere;

std::vector<std::string> Names(const std::vector<RayHit>& hits) {
  std::vector<std::string> names;
  for (const RayHit& hit : hits) names.push_back(hit.sceneObject.name());
  return names;
}

// Along +z from the origin: a trigger at 3, a box at 5, a sphere on layer 4 at 8, a box on layer 2
// (skipped by the default mask) at 11, a wall of level geometry at 14.
class RayScene : public ::testing::Test {
 protected:
  RayScene() {
    Box("Zone", {0, 0, 3}, {2, 2, 1})->setTrigger(true);
    Box("Crate", {0, 0, 5});
    Sphere("Head", {0, 0, 8}, 0.5f, 4);
    Box("Glass", {0, 0, 11}, Vector3::one(), kQueryIgnoredLayer);
    auto* wall = Place("Wall", {0, 0, 14}).AddComponent<MeshShape>();
    // Facing the origin: Cross(b - a, c - a) points to -z.
    wall->SetMesh({{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}, {0, 2, 1, 0, 3, 2});
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Get();
};

TEST_F(RayScene, HitsByMaskAndTriggers) {
  struct Case {
    const char* name;
    LayerMask mask;
    TriggerQuery triggers;
    std::vector<std::string> sorted;
  };
  const std::vector<Case> cases = {
      {"default mask, triggers by the world", kDefaultQueryMask, TriggerQuery::WorldSetting,
       {"Zone", "Crate", "Head", "Wall"}},
      {"triggers ignored", kDefaultQueryMask, TriggerQuery::Ignore, {"Crate", "Head", "Wall"}},
      {"every layer", kEveryLayer, TriggerQuery::Hit, {"Zone", "Crate", "Head", "Glass", "Wall"}},
      {"layer 4 only", MaskOf(4), TriggerQuery::Hit, {"Head"}},
      {"layer 4 left out", kDefaultQueryMask & ~MaskOf(4), TriggerQuery::Ignore, {"Crate", "Wall"}},
      {"a layer nothing is on", MaskOf(9), TriggerQuery::Hit, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<RayHit> all = world.CastRayAll({0, 0, 0}, {0, 0, 1}, kUnbounded, test.mask, test.triggers);
    std::vector<std::string> unsorted = Names(all);
    std::vector<std::string> expected = test.sorted;
    std::sort(unsorted.begin(), unsorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(unsorted, expected);
    SortByDistance(all);
    EXPECT_EQ(Names(all), test.sorted);
    auto first = world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, test.mask, test.triggers);
    ASSERT_EQ(first.has_value(), !test.sorted.empty());
    if (first) {
      EXPECT_EQ(first->sceneObject.name(), test.sorted.front());
    }
  }
}

TEST_F(RayScene, HitCarriesShapePointNormalAndDistance) {
  auto hit = world.CastRay({0, 0, 0}, {0, 0, 2}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->shape, hit->sceneObject.FindComponent<BoxShape>());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->body, nullptr);
}

TEST_F(RayScene, LengthEndsTheRayAndLevelGeometryIsMetFromTheFrontOnly) {
  EXPECT_FALSE(world.CastRay({0, 0, 0}, {0, 0, 1}, 2.4f, kDefaultQueryMask, TriggerQuery::Hit));
  EXPECT_TRUE(world.CastRay({0, 0, 0}, {0, 0, 1}, 2.6f, kDefaultQueryMask, TriggerQuery::Hit));
  EXPECT_FALSE(world.CastRay({0, 0, 0}, {0, 0, 0}));
  // From behind the wall, looking back: its back lets the ray through, the glass is on layer 2.
  auto back = world.CastRay({0, 0, 20}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sceneObject.name(), "Head");
}

TEST_F(RayScene, QueriesSeeTransformsAsTheyStandNow) {
  SceneObject crate = SceneObject::Find("Crate");
  crate.transform().setPosition({0, 10, 5});  // no frame, no step in between
  auto hit = world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->sceneObject.name(), "Head");
  auto up = world.CastRay({0, 10, 0}, {0, 0, 1});
  ASSERT_TRUE(up);
  EXPECT_EQ(up->sceneObject.name(), "Crate");

  // A parent's move moves its children's shapes.
  SceneObject rig = Place("Rig", {0, 0, 0});
  crate.transform().SetParent(rig.transform());
  rig.transform().setPosition({0, -10, 0});
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore)->sceneObject.name(),
            "Crate");

  // A layer change counts at once too.
  crate.setLayer(4);
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, MaskOf(0), TriggerQuery::Ignore)->sceneObject.name(), "Wall");

  // And a shape's new centre, though its transform stays where it was.
  SceneObject::Find("Head").FindComponent<SphereShape>()->setCenter({0, 20, 0});
  EXPECT_FALSE(world.CastRay({0, 0, 7}, {0, 0, 1}, 5, MaskOf(4)));
  auto raised = world.CastRay({0, 20, 7}, {0, 0, 1}, 5, MaskOf(4));
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->sceneObject.name(), "Head");

  // A floor wider than the index's columns is met where it now stands.
  SceneObject floor = Place("Floor", {0, -50, 0});
  floor.AddComponent<BoxShape>()->setSize({400, 1, 400});
  auto down = world.CastRay({150, -40, 150}, {0, -1, 0}, 20);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->sceneObject.name(), "Floor");
  floor.transform().setPosition({0, -80, 0});
  EXPECT_FALSE(world.CastRay({150, -40, 150}, {0, -1, 0}, 20));
  auto lowered = world.CastRay({150, -70, 150}, {0, -1, 0}, 20);
  ASSERT_TRUE(lowered);
  EXPECT_NEAR(lowered->distance, 9.5f, 1e-3f);
}

TEST_F(RayScene, DisabledAndInactiveShapesAreOutOfTheWorld) {
  SceneObject crate = SceneObject::Find("Crate");
  auto* box = crate.FindComponent<BoxShape>();
  box->setEnabled(false);
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore)->sceneObject.name(),
            "Head");
  box->setEnabled(true);
  crate.SetActive(false);
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore)->sceneObject.name(),
            "Head");
  crate.SetActive(true);
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore)->sceneObject.name(),
            "Crate");
  SceneObject::DestroyNow(crate);
  EXPECT_EQ(world.CastRay({0, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask, TriggerQuery::Ignore)->sceneObject.name(),
            "Head");
}

TEST_F(RayScene, SphereOverlapFindsEveryShapeWithinTheRadius) {
  auto names = [&](Vector3 centre, float radius, LayerMask mask, TriggerQuery triggers) {
    std::vector<std::string> found;
    for (CollisionShape* shape : world.ShapesInSphere(centre, radius, mask, triggers)) found.push_back(shape->name());
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names({0, 0, 5}, 0.1f, kDefaultQueryMask, TriggerQuery::Hit), std::vector<std::string>{"Crate"});
  // The crate's face is 1 from z = 3.5 and the zone's face 0; the head is 4 away.
  EXPECT_EQ(names({0, 0, 3.5f}, 1.05f, kDefaultQueryMask, TriggerQuery::Hit), (std::vector<std::string>{"Crate", "Zone"}));
  EXPECT_EQ(names({0, 0, 3.5f}, 1.05f, kDefaultQueryMask, TriggerQuery::Ignore), std::vector<std::string>{"Crate"});
  EXPECT_EQ(names({0, 0, 9.5f}, 2.0f, kEveryLayer, TriggerQuery::Hit), (std::vector<std::string>{"Glass", "Head"}));
  EXPECT_EQ(names({0, 0, 9.5f}, 2.0f, kDefaultQueryMask, TriggerQuery::Hit), std::vector<std::string>{"Head"});
  EXPECT_TRUE(names({0, 50, 0}, 3, kEveryLayer, TriggerQuery::Hit).empty());
}

TEST(BodyShapes, ARayNamesTheShapeOfABodyItMeets) {
  Engine engine;
  SceneObject cart = Place("Cart", {0, 0, 10});
  auto* body = cart.AddComponent<PhysicsBody>();
  body->setKinematic(true);
  SceneObject left = SceneObject::Create("Left");
  left.transform().SetParent(cart.transform(), false);
  left.transform().setLocalPosition({-2, 0, 0});
  auto* leftBox = left.AddComponent<BoxShape>();
  SceneObject right = SceneObject::Create("Right");
  right.transform().SetParent(cart.transform(), false);
  right.transform().setLocalPosition({2, 0, 0});
  auto* rightBox = right.AddComponent<BoxShape>();

  PhysicsWorld& world = PhysicsWorld::Get();
  auto hitLeft = world.CastRay({-2, 0, 0}, {0, 0, 1});
  auto hitRight = world.CastRay({2, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hitLeft && hitRight);
  EXPECT_EQ(hitLeft->shape, leftBox);
  EXPECT_EQ(hitRight->shape, rightBox);
  EXPECT_EQ(hitLeft->body, body);
  EXPECT_EQ(leftBox->body(), body);
  EXPECT_EQ(world.CastRayAll({-5, 0, 10}, {1, 0, 0}).size(), 2u);
  EXPECT_FALSE(world.CastRay({0, 0, 0}, {0, 0, 1}));

  // Each shape of a body is seen on its own object's layer.
  right.setLayer(5);
  EXPECT_FALSE(world.CastRay({2, 0, 0}, {0, 0, 1}, kUnbounded, kDefaultQueryMask & ~MaskOf(5)));
  EXPECT_EQ(world.CastRay({2, 0, 0}, {0, 0, 1}, kUnbounded, MaskOf(5))->shape, rightBox);
  EXPECT_FALSE(world.CastRay({-2, 0, 0}, {0, 0, 1}, kUnbounded, MaskOf(5)));
  std::vector<RayHit> across = world.CastRayAll({-5, 0, 10}, {1, 0, 0}, kUnbounded, MaskOf(0));
  ASSERT_EQ(across.size(), 1u);
  EXPECT_EQ(across[0].shape, leftBox);
  EXPECT_EQ(world.ShapesInSphere({2, 0, 10}, 0.2f, MaskOf(0)).size(), 0u);
}

// A body is made of the shapes on its object and below, down to the next body: rebuilt (freed,
// then held again) it keeps its own shape and leaves the wheel's to the wheel.
TEST(BodyShapes, ABodyTakesTheShapesBelowItUpToTheNextBody) {
  Engine engine;
  SceneObject cart = Place("Cart", {0, 0, 10});
  auto* cartBody = cart.AddComponent<PhysicsBody>();
  cartBody->setKinematic(true);
  auto* bed = cart.AddComponent<BoxShape>();
  SceneObject wheel = SceneObject::Create("Wheel");
  wheel.transform().SetParent(cart.transform(), false);
  wheel.transform().setLocalPosition({3, 0, 0});
  auto* wheelBody = wheel.AddComponent<PhysicsBody>();
  wheelBody->setKinematic(true);
  auto* tyre = wheel.AddComponent<BoxShape>();
  BoxShape* elsewhere = Box("Elsewhere", {-3, 0, 10});

  PhysicsWorld& world = PhysicsWorld::Get();
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic);
    cartBody->setKinematic(kinematic);
    cartBody->setUsesGravity(false);
    auto onBed = world.CastRay({0, 0, 0}, {0, 0, 1});
    auto onTyre = world.CastRay({3, 0, 0}, {0, 0, 1});
    auto onElsewhere = world.CastRay({-3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(onBed && onTyre && onElsewhere);
    EXPECT_EQ(onBed->shape, bed);
    EXPECT_EQ(onBed->body, cartBody);
    EXPECT_EQ(onTyre->shape, tyre);
    EXPECT_EQ(onTyre->body, wheelBody);
    EXPECT_EQ(onElsewhere->shape, elsewhere);
    EXPECT_EQ(onElsewhere->body, nullptr);
  }
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

// Is `point` inside the shape, from its own definition (a check independent of the ray tests).
bool Inside(const CollisionShape& shape, Vector3 point) {
  Transform transform = shape.transform();
  Vector3 local = transform.rotation().inverse() * (point - transform.position());
  if (auto* box = dynamic_cast<const BoxShape*>(&shape)) {
    Vector3 half = box->size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
  }
  if (auto* sphere = dynamic_cast<const SphereShape*>(&shape)) return local.magnitude() <= sphere->radius();
  if (auto* capsule = dynamic_cast<const CapsuleShape*>(&shape)) {
    float half = std::max(capsule->height() / 2 - capsule->radius(), 0.0f);  // a short capsule is a sphere
    Vector3 axisPoint{0, mathf::Clamp(local.y, -half, half), 0};
    return (local - axisPoint).magnitude() <= capsule->radius();
  }
  return false;
}

// Rays over many grid columns, before and after every shape moved, against a march along each ray.
TEST(RayIndex, FirstHitsMatchAMarchAlongTheRay) {
  Engine engine;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spread(-40, 40), size(0.3f, 3), angle(0, 360);
  std::vector<CollisionShape*> shapes;
  for (int i = 0; i < 90; ++i) {
    SceneObject object = Place("Shape" + std::to_string(i), {spread(random), spread(random) / 20, spread(random)});
    object.transform().setEulerAngles({0, angle(random), 0});
    if (i % 3 == 0) {
      auto* box = object.AddComponent<BoxShape>();
      box->setSize({size(random), size(random), size(random)});
      shapes.push_back(box);
    } else if (i % 3 == 1) {
      auto* sphere = object.AddComponent<SphereShape>();
      sphere->setRadius(size(random) / 2);
      shapes.push_back(sphere);
    } else {
      auto* capsule = object.AddComponent<CapsuleShape>();
      capsule->setRadius(size(random) / 3);
      capsule->setHeight(size(random) * 1.5f);
      shapes.push_back(capsule);
    }
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
      Vector3 origin{spread(random), spread(random) / 20, spread(random)};
      Vector3 direction = Vector3{spread(random), spread(random) / 10, spread(random)}.normalized();
      const float length = 12, step = 0.002f;
      CollisionShape* expected = nullptr;
      float expectedDistance = 0;
      bool startsInside = false;
      for (CollisionShape* shape : shapes) startsInside = startsInside || Inside(*shape, origin);
      if (startsInside) continue;
      // Only shapes whose bounding sphere the ray passes near can be met.
      std::vector<CollisionShape*> near;
      for (CollisionShape* shape : shapes) {
        Vector3 centre = shape->transform().position();
        float along = mathf::Clamp(Vector3::Dot(centre - origin, direction), 0, length);
        float reach = 0;
        if (auto* box = dynamic_cast<BoxShape*>(shape)) reach = (box->size() * 0.5f).magnitude();
        if (auto* sphere = dynamic_cast<SphereShape*>(shape)) reach = sphere->radius();
        if (auto* capsule = dynamic_cast<CapsuleShape*>(shape)) reach = std::max(capsule->height() / 2, capsule->radius());
        if ((origin + direction * along - centre).magnitude() <= reach + 0.01f) near.push_back(shape);
      }
      for (float t = 0; t <= length && !expected; t += step) {
        for (CollisionShape* shape : near) {
          if (Inside(*shape, origin + direction * t)) {
            expected = shape;
            expectedDistance = t;
            break;
          }
        }
      }
      auto hit = world.CastRay(origin, direction, length);
      if (!expected) continue;  // a graze the march stepped over may or may not be met
      ++compared;
      ASSERT_TRUE(hit) << "ray " << i << " should meet " << expected->name();
      EXPECT_EQ(hit->shape, expected) << "ray " << i;
      EXPECT_NEAR(hit->distance, expectedDistance, 2 * step) << "ray " << i;
      std::vector<RayHit> all = world.CastRayAll(origin, direction, length);
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const RayHit& each) { return each.shape == expected; }));
    }
    EXPECT_GT(compared, 15);
    for (CollisionShape* shape : shapes) shape->transform().Translate({13.7f, 0, -9.1f});
  }
}

// Long rays (a bullet's 1000 units) over a small level on a wide floor, many ending far past its
// edge, many meeting the floor or a shape early: the nearest hit is the nearest of all the hits the
// ray meets, and the ray meets the same shapes as one that ends at the level's edge.
TEST(RayIndex, LongRaysMeetWhatShortOnesDoAndTheirNearestHit) {
  Engine engine;
  Box("Floor", {0, -0.5f, 0}, {300, 1, 300});
  std::mt19937 random(5);
  std::uniform_real_distribution<float> spread(-30, 30), size(0.3f, 4), unit(-1, 1);
  for (int i = 0; i < 120; ++i) {
    Vector3 at{spread(random), size(random) / 2, spread(random)};
    if (i % 2 == 0) {
      Box("Box" + std::to_string(i), at, {size(random), size(random), size(random)})
          ->transform()
          .setEulerAngles({0, spread(random) * 6, 0});
    } else {
      Sphere("Ball" + std::to_string(i), at, size(random) / 2);
    }
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  int early = 0, compared = 0;
  for (int i = 0; i < 600; ++i) {
    SCOPED_TRACE(i);
    // From inside the level, or from outside it towards it; level or falling a little.
    const bool outside = i % 3 == 0;
    Vector3 origin{spread(random) * (outside ? 3 : 1), 0.2f + size(random), spread(random) * (outside ? 3 : 1)};
    Vector3 direction{unit(random), unit(random) * 0.2f, unit(random)};
    if (outside) direction = direction + Vector3{-origin.x, 0, -origin.z}.normalized() * 2;
    direction = direction.normalized();
    const float length = 1000;
    std::vector<RayHit> all = world.CastRayAll(origin, direction, length);
    auto nearest = world.CastRay(origin, direction, length);
    ASSERT_EQ(nearest.has_value(), !all.empty());
    if (nearest) {
      const RayHit* first = &all.front();
      for (const RayHit& hit : all) {
        if (hit.distance < first->distance) first = &hit;
      }
      EXPECT_EQ(nearest->shape, first->shape);
      EXPECT_EQ(nearest->distance, first->distance);
      EXPECT_EQ(nearest->point, first->point);
      EXPECT_EQ(nearest->normal, first->normal);
      early += nearest->distance < 20;
    }
    // Every shape but the floor stands within 36 of the middle: up to where the ray leaves that
    // square it is over the shapes' columns all the way, and it meets there what the 1000-unit
    // one meets besides the floor.
    float leaves = length;
    for (float along : {direction.x, direction.z}) {
      const float from = along == direction.x ? origin.x : origin.z;
      if (along != 0) leaves = std::min(leaves, std::max((-36 - from) / along, (36 - from) / along));
    }
    auto shapesButTheFloor = [&](const std::vector<RayHit>& hits) {
      std::vector<CollisionShape*> met;
      for (const RayHit& hit : hits) {
        if (hit.sceneObject.name() != "Floor") met.push_back(hit.shape);
      }
      std::sort(met.begin(), met.end());
      return met;
    };
    std::vector<RayHit> within = leaves > 0 ? world.CastRayAll(origin, direction, leaves) : std::vector<RayHit>{};
    EXPECT_EQ(shapesButTheFloor(all), shapesButTheFloor(within));
    compared += leaves > 0;
  }
  EXPECT_GT(early, 100);
  EXPECT_GT(compared, 450);
}

}  // namespace
}  // namespace engine::physics
