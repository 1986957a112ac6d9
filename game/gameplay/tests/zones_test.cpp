// The special zones' pieces that stand without a bullet: the range's reward table and its end by
// the magazine, the explosive group's camera preset, the falling obstacle held until released.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/ExplosionMulti.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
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

}  // namespace
