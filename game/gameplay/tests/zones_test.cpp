// The special zones' pieces that stand without a bullet: the range's reward table and its end by
// the magazine, the explosive group's camera preset, the falling obstacle held until released,
// and the blast's push.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/BlastPush.h"
#include "game/gameplay/zones/ExplosionMulti.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using engine::SceneObject;

constexpr double kFrame = 1.0 / 60;

class ZonesTest : public ::testing::Test {
 protected:
  ZonesTest() : engine_(gameplay_testing::ShippedContent()) {}

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::Engine engine_;
};

TEST_F(ZonesTest, TheRewardTableHoldsFourCoinRowsThenTheSkull) {
  TargetsManager* targets = TargetsManager::Instance();
  ASSERT_NE(targets, nullptr);
  struct Row {
    const char* key;
    int coin;
    bool skull;
  };
  const std::vector<Row> expected = {
      {"250Coin", 250, false}, {"500Coin", 500, false}, {"750Coin", 750, false}, {"1000Coin", 1000, false},
      {"Skull", 0, true}};
  ASSERT_EQ(targets->TargetList.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(targets->TargetList[i].TextKey, expected[i].key);
    EXPECT_EQ(targets->TargetList[i].Coin, expected[i].coin);
    EXPECT_EQ(targets->TargetList[i].skull, expected[i].skull);
    EXPECT_EQ(targets->TargetList[i].Odd, 0);
  }
  EXPECT_EQ(targets->caseCoin, 0);
}

// The visit ends with six rounds or fewer left in the rifle; without a rifle it goes on.
TEST_F(ZonesTest, TheRangeVisitIsOverAtSixRoundsOrFewer) {
  TargetsManager* targets = TargetsManager::Instance();
  EXPECT_FALSE(targets->CheckClip()) << "no rifle";
  Gun* rifle = SceneObject::Create("Rifle").AddComponent<Gun>();
  for (auto [clip, over] : {std::pair{30, false}, {7, false}, {6, true}, {0, true}}) {
    SCOPED_TRACE(clip);
    rifle->Clip = clip;
    EXPECT_EQ(targets->CheckClip(), over);
  }
}

// A member's hit asks the group for the shot's preset: 2 or 3 (both come, nothing else) when one
// member is left, 1 otherwise.
TEST_F(ZonesTest, TheGroupsPresetIsTwoOrThreeWithOneMemberLeftElseOne) {
  auto* camera = SceneObject::Create("Action camera").AddComponent<AsActionCamera>();
  auto* group = SceneObject::Create("Barrels").AddComponent<Miscellaneous::ExplosionMulti>();
  engine::RandomNumbers::Get().Seed(11);
  for (int left : {0, 2, 3}) {
    SCOPED_TRACE(left);
    group->expList.assign(left, SceneObject::Create("Barrel"));
    camera->PresetIndex = 0;
    group->OnFollowCameraControl();
    EXPECT_EQ(camera->PresetIndex, 1);
  }
  group->expList = {SceneObject::Create("Last barrel")};
  std::set<int> seen;
  for (int draw = 0; draw < 40; ++draw) {
    group->OnFollowCameraControl();
    seen.insert(camera->PresetIndex);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3}));
}

TEST_F(ZonesTest, AFallingObstacleIsHeldFromTheStartUntilItIsReleased) {
  auto* stone = SceneObject::Create("Stone").AddComponent<engine::physics::PhysicsBody>();
  auto* obstacle = SceneObject::Create("Obstacle").AddComponent<Miscellaneous::FallingObstacles>();
  obstacle->fallingBody = stone;
  ASSERT_FALSE(stone->isKinematic());
  engine_.RunFrame(kFrame);
  EXPECT_TRUE(stone->isKinematic()) << "held";
  const float height = stone->transform().position().y;
  for (int i = 0; i < 30; ++i) engine_.RunFrame(kFrame);
  EXPECT_EQ(stone->transform().position().y, height);
  obstacle->TakeDamage();
  for (int i = 0; i < 30; ++i) engine_.RunFrame(kFrame);
  EXPECT_FALSE(stone->isKinematic());
  EXPECT_LT(stone->transform().position().y, height) << "falling";
}

// One blast among the kinds of things in and out of its radius: what turns solid, what flies (out
// of its parent, free, away from the centre, gone 5 s later) and what stays where it is.
TEST_F(ZonesTest, ABlastPushesLoosePropsAndDeadBodiesAndLeavesThePlayerAndTheLiving) {
  struct Case {
    const char* name;
    engine::Vector3 at;
    bool body, trigger;
    const char* tag;
    int ownerHp;  // > 0 or <= 0: a damage manager on the parent with these hit points; none at 1000
    bool flies;
  };
  const std::vector<Case> cases = {
      {"a loose crate", {2, 0, 0}, true, false, "Untagged", 1000, true},
      {"a crate in a trigger", {0, 0, 2}, true, true, "Untagged", 1000, true},
      {"a wall without a body", {-2, 0, 0}, false, true, "Untagged", 1000, false},
      {"the player", {0, 2, 0}, true, false, "Player", 1000, false},
      {"a living enemy's arm", {0, 0, -2}, true, false, "Untagged", 100, false},
      {"a dead enemy's arm", {1, 1, 1}, true, false, "Untagged", 0, true},
      {"a crate outside", {20, 0, 0}, true, false, "Untagged", 1000, false},
  };
  struct Made {
    SceneObject object, parent;
    engine::physics::PhysicsBody* body = nullptr;
    engine::physics::BoxShape* shape = nullptr;
  };
  std::vector<Made> made;
  for (const Case& c : cases) {
    Made m;
    m.parent = SceneObject::Create(std::string(c.name) + " holder");
    m.parent.transform().setPosition(c.at);
    if (c.ownerHp != 1000) m.parent.AddComponent<DamageManager>()->hp = c.ownerHp;
    m.object = SceneObject::Create(c.name);
    m.object.setTag(c.tag);
    m.object.transform().SetParent(m.parent.transform(), false);
    m.shape = m.object.AddComponent<engine::physics::BoxShape>();
    m.shape->setTrigger(c.trigger);
    if (c.body) {
      m.body = m.object.AddComponent<engine::physics::PhysicsBody>();
      m.body->setKinematic(true);
      m.body->setUsesGravity(false);
    }
    made.push_back(m);
  }
  std::vector<SceneObject> pushed;
  std::vector<engine::physics::PhysicsBody*> heard;
  const auto colliders =
      Miscellaneous::PushAround({{0, 0, 0}, 5, 10, 500}, pushed, [&](engine::physics::PhysicsBody& body) { heard.push_back(&body); });
  EXPECT_EQ(colliders.size(), cases.size() - 1);
  EXPECT_EQ(heard.size(), pushed.size());
  for (int i = 0; i < 3; ++i) engine_.RunFrame(kFrame);  // a physics step or two
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Made& m = made[i];
    SCOPED_TRACE(c.name);
    const bool inside = c.at.x < 10;
    EXPECT_EQ(m.shape->isTrigger(), c.trigger && !inside) << "solid inside the radius";
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), m.object), c.flies ? 1 : 0);
    EXPECT_EQ(m.object.transform().parent() == m.parent.transform(), !c.flies);
    if (m.body) {
      EXPECT_EQ(m.body->isKinematic(), !c.flies);
      if (c.flies) {
        const engine::Vector3 away = m.object.transform().position();
        const engine::Vector3 velocity = m.body->velocity();
        EXPECT_GT(velocity.x * away.x + velocity.y * away.y + velocity.z * away.z, 0) << "away from the centre";
      }
    }
  }
  for (int i = 0; i < 300; ++i) engine_.RunFrame(kFrame);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(static_cast<bool>(made[i].object), !cases[i].flies) << "gone 5 s later";
  }
}

}  // namespace
