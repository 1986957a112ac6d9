/*
 * Checks that the world poses read from transforms stay right through moves, turns, scaling and
 * reparenting, and that the change counter rises for exactly the transforms a change affects. The
 * fixture builds two small hierarchies and reads all the world poses once, so that a cached value
 * left stale by a later change would show. After each change the poses are compared with ones
 * worked out afresh by walking up the parents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// The world pose worked out from the local poses up the chain, with no cache in the way.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
};
// Recurses up to the root, then applies each parent to the pose below it: the local position is
// scaled, turned and shifted by the parent, in that order. Under a parent at (5, 5, 5) with no
// turn and scale 1, a local (1, 1, 1) comes out as (6, 6, 6). It reads only local values, so a
// stale world cache cannot leak into the expected result.
Pose Uncached(Transform transform) {
  Pose local{transform.localPosition(), transform.localRotation(), transform.localScale()};
  Transform parent = transform.parent();
  if (!parent) return local;
  Pose up = Uncached(parent);
  return {up.position + up.rotation * Vector3::Scale(up.scale, local.position), up.rotation * local.rotation,
          Vector3::Scale(up.scale, local.scale)};
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  // The two sides reach the value by different float calculations, so they are compared by
  // distance and not for equality.
  EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f) << what;
}

// root -> arm -> hand -> finger, and a separate root `other` with a child `prop`.
class TransformCacheTest : public ::testing::Test {
 protected:
  TransformCacheTest() {
    for (const char* name : {"root", "arm", "hand", "finger", "other", "prop"}) {
      at[name] = SceneObject::Create(name).transform();
    }
    // With false the child keeps its local pose; the default, used in one case below, keeps its
    // world pose instead.
    at["arm"].SetParent(at["root"], false);
    at["hand"].SetParent(at["arm"], false);
    at["finger"].SetParent(at["hand"], false);
    at["prop"].SetParent(at["other"], false);
    at["root"].setLocalRotation(Quaternion::Euler({0, 30, 0}));
    at["arm"].setLocalPosition({1, 0, 0});
    at["hand"].setLocalPosition({0, 2, 0});
    at["hand"].setLocalRotation(Quaternion::Euler({45, 0, 0}));
    at["finger"].setLocalPosition({0, 0, 1});
    at["other"].setLocalPosition({5, 5, 5});
    at["prop"].setLocalPosition({1, 1, 1});
    ReadAll();  // the caches are warm from here on
  }

  void ReadAll() {
    for (auto& [name, transform] : at) {
      (void)transform.position();
      (void)transform.rotation();
      (void)transform.lossyScale();
    }
  }
  std::map<std::string, std::uint64_t> Counts() {
    std::map<std::string, std::uint64_t> counts;
    for (auto& [name, transform] : at) counts[name] = transform.changeCount();
    return counts;
  }

  Engine engine;
  std::map<std::string, Transform> at;
};

// The cases run one after the other on the same rig, each from where the last one left it.
TEST_F(TransformCacheTest, ReadsFollowEveryChangeAndOnlyWhatMovedCountsAChange) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, Transform>&)> change;
    // Names whose counter must rise. The other transforms of the rig must keep theirs, so a change
    // that spreads too far fails as well.
    std::vector<std::string> moved;
  };
  const Case cases[] = {
      {"moving a parent moves its subtree",
       [](auto& at) { at["arm"].setLocalPosition({3, 0, 0}); }, {"arm", "hand", "finger"}},
      {"turning the root", [](auto& at) { at["root"].setRotation(Quaternion::Euler({0, 90, 0})); },
       {"root", "arm", "hand", "finger"}},
      {"scaling a parent scales and shifts its children",
       [](auto& at) { at["arm"].setLocalScale({2, 2, 2}); }, {"arm", "hand", "finger"}},
      {"a leaf's world position set", [](auto& at) { at["finger"].setPosition({9, 9, 9}); }, {"finger"}},
      {"reparenting, keeping the world pose",
       [](auto& at) { at["hand"].SetParent(at["prop"]); }, {"hand", "finger"}},
      {"reparenting, keeping the local pose",
       [](auto& at) { at["hand"].SetParent(at["other"], false); }, {"hand", "finger"}},
      {"becoming a root", [](auto& at) { at["hand"].SetParent(Transform(), false); }, {"hand", "finger"}},
      {"a change after the counter was read but not the pose",
       [](auto& at) {
         // No pose is read between the two writes. The second must still take effect, leaving the
         // root at (2, 0, 0).
         at["root"].setLocalPosition({1, 0, 0});
         at["root"].setLocalPosition({2, 0, 0});
       },
       {"root", "arm"}},  // the hand is a root of its own by now
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::map<std::string, std::uint64_t> before = Counts();
    Vector3 handBefore = at["hand"].position();
    test.change(at);
    std::map<std::string, std::uint64_t> after = Counts();
    for (auto& [name, transform] : at) {
      const bool shouldMove = std::find(test.moved.begin(), test.moved.end(), name) != test.moved.end();
      // Asks only whether the counter rose, not by how much, so a case that writes twice fits the
      // same check.
      EXPECT_EQ(after[name] > before[name], shouldMove) << name << "'s change counter";
      Pose expected = Uncached(transform);
      ExpectNear(transform.position(), expected.position, name + "'s position");
      ExpectNear(transform.lossyScale(), expected.scale, name + "'s scale");
      // Compares where each rotation turns the forward axis, because a quaternion and its negative
      // stand for the same turn and their components could differ.
      ExpectNear(transform.rotation() * Vector3::forward(), expected.rotation * Vector3::forward(),
                 name + "'s rotation");
    }
    // The checks above use the hand's new local pose, so they would pass even if the hand had
    // jumped. Only this one ties it to where it was before.
    if (std::string(test.name) == "reparenting, keeping the world pose") {
      ExpectNear(at["hand"].position(), handBefore, "the kept world position");
    }
  }
}

TEST_F(TransformCacheTest, ReadingDoesNotCountAsAChange) {
  std::map<std::string, std::uint64_t> before = Counts();
  ReadAll();
  (void)at["finger"].TransformPoint({1, 1, 1});
  EXPECT_EQ(Counts(), before);
}

TEST_F(TransformCacheTest, ADeadTransformCountsNothing) {
  Transform finger = at["finger"];
  // The copied handle outlives its object: reading through it gives a count of 0 and a zero
  // position.
  SceneObject::DestroyNow(finger.sceneObject());
  EXPECT_EQ(finger.changeCount(), 0u);
  EXPECT_EQ(finger.position(), Vector3{});
}

}  // namespace
}  // namespace engine
