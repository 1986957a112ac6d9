// The special zones' pieces that stand without a bullet: the range's reward table and its end by
// the magazine, the explosive group's camera preset, the falling obstacle held until released,
// the blast's push and the explosives.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/tests/TestScene.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/BlastPush.h"
#include "game/gameplay/zones/ExplosionMulti.h"
#include "game/gameplay/zones/ExplosionObjects.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/gameplay/zones/ExplosionMine.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/zones/Hit_Barrier.h"
#include "game/gameplay/zones/Hit_Bonus.h"
#include "game/gameplay/zones/Hit_Chest.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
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


// A scene of explosives: each has a kinematic body of its own in its radius (5) and a shared
// effect template tagged "Boom"; damageable bodies stand near and far.
class ExplosivesTest : public ZonesTest {
 protected:
  ExplosivesTest() {
    effect_ = SceneObject::Create("Boom template");
    effect_.setTag("Boom");
    bulletObject_ = SceneObject::Create("Bullet");
    bulletObject_.transform().setPosition({0, 500, 0});
    bulletObject_.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(false);
    bullet_ = bulletObject_.AddComponent<AsBullet>();
  }
  Miscellaneous::ExplosionObjects* Explosive(const std::string& name, engine::Vector3 at) {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(at);
    object.AddComponent<engine::physics::BoxShape>();
    auto* body = object.AddComponent<engine::physics::PhysicsBody>();
    body->setKinematic(true);
    body->setUsesGravity(false);
    auto* explosive = object.AddComponent<Miscellaneous::ExplosionObjects>();
    explosive->explosionEffects = {effect_};
    explosive->radius = 5;
    explosive->radiusexp = 10;
    explosive->explosionPower = 500;
    return explosive;
  }
  DamageManager* Body(const std::string& name, engine::Vector3 at, const std::string& tag = "") {
    SceneObject object = SceneObject::Create(name);
    object.transform().setPosition(at);
    if (!tag.empty()) object.setTag(tag);
    return object.AddComponent<DamageManager>();
  }
  void Hit(Miscellaneous::ExplosionObjects& explosive) {
    engine::physics::RayHit hit;
    hit.sceneObject = explosive.sceneObject();
    hit.point = explosive.transform().position();
    explosive.OnHit(hit, *bullet_);
  }
  std::size_t Effects() const { return SceneObject::FindAllByTag("Boom").size() - 1; }
  // An outlined part under `parent`: its renderer carries its own material and the outline's pair.
  static OutlineRen* OutlinedPart(SceneObject parent) {
    SceneObject part = SceneObject::Create(parent.name() + " part");
    part.transform().SetParent(parent.transform(), false);
    auto mesh = std::make_shared<engine::render::Mesh>();
    mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->setNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    part.AddComponent<engine::render::MeshHolder>()->setMesh(mesh);
    part.AddComponent<engine::render::PlainRenderer>()->setSharedMaterial(std::make_shared<engine::render::Material>());
    return part.AddComponent<OutlineRen>();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) engine_.RunFrame(kFrame);
  }

  SceneObject effect_, bulletObject_;
  AsBullet* bullet_ = nullptr;
};

// One shot: the explosion pushes its neighbour's explosive off once (its effect too), kills every
// enemy of the scene, near or far, but no "Target" body, and counts one mission step.
TEST_F(ExplosivesTest, OneShotChainsToTheNeighbourAndKillsEveryEnemyButTargets) {
  auto* barrel = Explosive("Barrel", {0, 0, 0});
  auto* neighbour = Explosive("Neighbour", {2, 0, 0});
  Explosive("Far barrel", {30, 0, 0});
  DamageManager* near = Body("Near enemy", {0, 0, 3});
  DamageManager* far = Body("Far enemy", {0, 0, 80});
  DamageManager* target = Body("Dummy", {0, 0, 4}, "Target");
  const SceneObject nearObject = near->sceneObject(), farObject = far->sceneObject(), targetObject = target->sceneObject();
  const SceneObject barrelObject = barrel->sceneObject(), neighbourObject = neighbour->sceneObject();
  engine_.RunFrame(kFrame);  // started
  ASSERT_EQ(Effects(), 0u);

  Hit(*barrel);
  EXPECT_TRUE(bullet_->isHited);
  EXPECT_EQ(Models::PlayerData::SniperExplosionShotCount(), 1);
  EXPECT_EQ(Models::PlayerData::DailyExplosionShotCount(), 1);
  // Its own effect, then once more each for the barrel and the neighbour set off in the radius.
  EXPECT_EQ(Effects(), 3u);
  EXPECT_LE(near->hp, 0);
  EXPECT_LE(far->hp, 0);
  EXPECT_LE(target->hp, 0);
  Run(0.1);
  EXPECT_FALSE(neighbourObject) << "set off at once";
  EXPECT_FALSE(barrelObject) << "its own body is in its radius";
  EXPECT_FALSE(SceneObject::Find("Far barrel").transform().parent()) << "untouched";
  EXPECT_TRUE(SceneObject::Find("Far barrel"));
  Run(0.2);
  EXPECT_FALSE(nearObject && nearObject.activeInHierarchy());
  EXPECT_FALSE(farObject && farObject.activeInHierarchy()) << "killed outside the radius";
  ASSERT_TRUE(targetObject);
  EXPECT_TRUE(targetObject.activeInHierarchy()) << "a \"Target\" body never dies";
  Run(5.1);
  EXPECT_EQ(Effects(), 0u) << "the effects go 5 s later";
}

// An explosion that collects no collider deals no damage.
TEST_F(ExplosivesTest, AnExplosionThatMeetsNoColliderDealsNoDamage) {
  SceneObject loose = SceneObject::Create("Bodiless");
  auto* explosive = loose.AddComponent<Miscellaneous::ExplosionObjects>();
  explosive->radius = 5;
  explosive->explosionEffects = {effect_};
  DamageManager* enemy = Body("Enemy", {0, 0, 50});
  engine_.RunFrame(kFrame);
  Hit(*explosive);
  EXPECT_EQ(enemy->hp, 100);
  EXPECT_TRUE(explosive->humanObjList.empty());
  EXPECT_EQ(Models::PlayerData::SniperExplosionShotCount(), 1) << "the hit still counts";
  EXPECT_EQ(Effects(), 1u);
}

// A group of three: every hit counts a step and takes its member off; the camera's preset is 1,
// then 2 or 3 with one member left; only the third hit explodes.
TEST_F(ExplosivesTest, AGroupOfThreeExplodesOnTheThirdHit) {
  auto* camera = SceneObject::Create("Action camera").AddComponent<AsActionCamera>();
  auto* group = SceneObject::Create("Barrels").AddComponent<Miscellaneous::ExplosionMulti>();
  std::vector<Miscellaneous::ExplosionObjects*> members = {
      Explosive("A", {0, 0, 0}), Explosive("B", {20, 0, 0}), Explosive("C", {40, 0, 0})};
  for (auto* member : members) group->expList.push_back(member->sceneObject());
  DamageManager* enemy = Body("Enemy", {0, 0, 90});
  engine_.RunFrame(kFrame);
  engine::RandomNumbers::Get().Seed(5);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    camera->PresetIndex = 0;
    Hit(*members[std::size_t(i)]);
    EXPECT_EQ(Models::PlayerData::SniperExplosionShotCount(), i + 1);
    EXPECT_EQ(group->expList.size(), std::size_t(2 - i));
    if (i < 2) {
      EXPECT_EQ(Effects(), 0u) << "no explosion yet";
      EXPECT_EQ(enemy->hp, 100);
      EXPECT_TRUE(members[std::size_t(i)]->sceneObject()) << "left in place";
    } else {
      EXPECT_GE(Effects(), 1u);
      EXPECT_LE(enemy->hp, 0);
    }
    if (i == 1) {
      EXPECT_TRUE(camera->PresetIndex == 2 || camera->PresetIndex == 3) << camera->PresetIndex;
    } else {
      EXPECT_EQ(camera->PresetIndex, 1);
    }
  }
}

// A barrier's hit pushes a crate and a dead enemy's arm away, leaves a living enemy whole and
// deals no damage; the struck collider becomes "Unhittable" and the shot a hit.
TEST_F(ExplosivesTest, ABarrierPushesWithoutDamageAndSparesTheLiving) {
  SceneObject wall = SceneObject::Create("Wall");
  wall.AddComponent<engine::physics::BoxShape>();
  auto* barrier = wall.AddComponent<Hit_Barrier>();
  barrier->radius = 5;
  barrier->radiusexp = 10;
  barrier->explosionPower = 500;
  auto limb = [](const std::string& name, engine::Vector3 at, int hp) {
    DamageManager* owner = SceneObject::Create(name).AddComponent<DamageManager>();
    owner->transform().setPosition(at);
    owner->hp = hp;
    SceneObject arm = SceneObject::Create(name + " arm");
    arm.transform().SetParent(owner->transform(), false);
    arm.AddComponent<engine::physics::BoxShape>();
    arm.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
    return arm;
  };
  const SceneObject living = limb("Living", {2, 0, 0}, 100), dead = limb("Dead", {0, 0, 2}, 0);
  SceneObject crate = SceneObject::Create("Crate");
  crate.transform().setPosition({-2, 0, 0});
  crate.AddComponent<engine::physics::BoxShape>();
  crate.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
  engine_.RunFrame(kFrame);

  engine::physics::RayHit hit;
  hit.sceneObject = wall;
  barrier->OnHit(hit, *bullet_);
  EXPECT_TRUE(bullet_->isHited);
  EXPECT_TRUE(wall.CompareTag(Hit_Barrier::kUnhittableTag));
  EXPECT_EQ(barrier->Colliders.size(), 4u);
  EXPECT_TRUE(living.transform().parent()) << "a living body is left whole";
  EXPECT_FALSE(dead.transform().parent());
  EXPECT_FALSE(crate.FindComponent<engine::physics::PhysicsBody>()->isKinematic());
  EXPECT_EQ(living.transform().parent().sceneObject().FindComponent<DamageManager>()->hp, 100) << "no damage";
  Run(5.1);
  EXPECT_FALSE(crate);
  EXPECT_FALSE(dead);
  EXPECT_TRUE(living);
}

// A chest gives 250 coins, whatever the bullet, and switches its box off: the next ray passes.
TEST_F(ExplosivesTest, AChestGivesTwoHundredFiftyCoinsOnce) {
  SceneObject object = SceneObject::Create("Chest");
  object.transform().setPosition({0, 0, 10});
  auto* box = object.AddComponent<engine::physics::BoxShape>();
  auto* chest = object.AddComponent<Hit_Chest>();
  engine_.RunFrame(kFrame);
  const int before = Models::PlayerData::Coin();
  std::optional<engine::physics::RayHit> hit = engine::physics::PhysicsWorld::Get().CastRay({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit && hit->sceneObject == object);
  chest->OnHit(*hit, *bullet_);
  EXPECT_EQ(Models::PlayerData::Coin(), before + Hit_Chest::kCoins);
  EXPECT_TRUE(bullet_->isHited);
  EXPECT_FALSE(box->enabled());
  engine_.RunFrame(kFrame);
  EXPECT_FALSE(engine::physics::PhysicsWorld::Get().CastRay({0, 0, 0}, {0, 0, 1}, 100)) << "cannot be hit again";
}

// The mine: its effect at its spot, the truck in, the closing objects out, the ragdoll shown,
// freed and kicked along its forward's x; a second explosion kicks the same bodies again.
TEST_F(ExplosivesTest, AMineThrowsItsRagdollsAndKeepsThemForTheNextExplosion) {
  auto* mine = SceneObject::Create("Mine").AddComponent<Miscellaneous::ExplosionMine>();
  SceneObject spot = SceneObject::Create("Spot"), truck = SceneObject::Create("Truck"), fence = SceneObject::Create("Fence");
  spot.transform().setPosition({3, 0, 0});
  truck.SetActive(false);
  SceneObject ragdoll = SceneObject::Create("Ragdoll");
  ragdoll.transform().setRotation(engine::Quaternion::Euler(0, 90, 0));  // forward along +x
  auto* hips = ragdoll.AddComponent<engine::physics::PhysicsBody>();
  hips->setKinematic(true);
  hips->setUsesGravity(false);
  ragdoll.SetActive(false);
  mine->explosionEffects = {effect_};
  mine->explosionPos = spot.transform();
  mine->truck = {truck};
  mine->closingObjects = {fence};
  mine->ragdollObjects = {ragdoll};
  engine_.RunFrame(kFrame);

  engine::physics::RayHit hit;
  mine->OnHit(hit, *bullet_);
  EXPECT_EQ(Effects(), 1u);
  EXPECT_EQ(spot.transform().childCount(), 1);
  EXPECT_TRUE(truck.activeSelf());
  EXPECT_FALSE(fence.activeSelf());
  EXPECT_TRUE(ragdoll.activeSelf());
  EXPECT_FALSE(hips->isKinematic());
  ASSERT_EQ(mine->rigidbodys.size(), 1u);
  engine_.RunFrame(kFrame);
  const engine::Vector3 first = hips->velocity();
  EXPECT_GT(first.x, 0);
  EXPECT_GT(first.y, 0);
  mine->Explode();
  EXPECT_EQ(mine->rigidbodys.size(), 2u) << "the same body again";
  engine_.RunFrame(kFrame);
  EXPECT_GT(hips->velocity().x, first.x) << "kicked twice more";
}

// A chest's and an explosive's hit take the outline's pair off the first outlined part below.
TEST_F(ExplosivesTest, AChestAndAnExplosiveSwitchTheirOutlineOff) {
  SceneObject chestObject = SceneObject::Create("Chest");
  chestObject.AddComponent<engine::physics::BoxShape>();
  auto* chest = chestObject.AddComponent<Hit_Chest>();
  auto* explosive = Explosive("Barrel", {20, 0, 0});
  struct Case {
    const char* name;
    AsBulletHiter* zone;
    OutlineRen* outline;
  };
  const Case cases[] = {{"chest", chest, OutlinedPart(chestObject)},
                        {"explosive", explosive, OutlinedPart(explosive->sceneObject())}};
  engine_.RunFrame(kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::render::Renderer* renderer = c.outline->renderers.front().get();
    ASSERT_EQ(renderer->materialCount(), 3u) << "its own material and the outline's pair";
    engine::physics::RayHit hit;
    hit.sceneObject = c.zone->sceneObject();
    c.zone->OnHit(hit, *bullet_);
    EXPECT_EQ(renderer->materialCount(), 1u);
  }
}

// The bonus zone: its hit pushes, tags the wall "Unhittable", counts and shows the result in third
// person half a second later. Its trigger acts only on "SmashSide": the smoke once, at the zone
// plus its offset and on its own; 2000 damage to every body of the scene, near or far; the
// entering object's bodies freed.
TEST_F(ExplosivesTest, TheBonusZoneSmashesOnlyForSmashSideAndSmokesOnce) {
  SceneObject rig = SceneObject::Create("Player");
  rig.setTag("Player");
  auto* player = rig.AddComponent<Controller::PlayerController>();
  player->isGunControl = true;
  SceneObject smoke = SceneObject::Create("Smoke template");
  smoke.setTag("Smoke");
  SceneObject zoneObject = SceneObject::Create("Bonus");
  zoneObject.transform().setPosition({0, 0, 0});
  zoneObject.AddComponent<engine::physics::BoxShape>()->setSize({4, 4, 4});
  auto* zone = zoneObject.AddComponent<Hit_Bonus>();
  zone->radius = 0.5f;
  zone->radiusexp = 10;
  zone->explosionPower = 500;
  zone->smokeEffect = smoke;
  zone->effectPos = {0, 2, 0};
  SceneObject crate = SceneObject::Create("Crate");
  crate.transform().setPosition({0, 0, 0.2f});
  crate.AddComponent<engine::physics::BoxShape>()->setSize({0.2f, 0.2f, 0.2f});
  crate.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
  engine_.RunFrame(kFrame);

  engine::physics::RayHit hit;
  hit.sceneObject = zoneObject;
  zone->OnHit(hit, *bullet_);
  EXPECT_TRUE(bullet_->isHited);
  EXPECT_TRUE(zoneObject.CompareTag(Hit_Barrier::kUnhittableTag));
  EXPECT_FALSE(crate.FindComponent<engine::physics::PhysicsBody>()->isKinematic()) << "pushed";
  Run(0.4);
  EXPECT_TRUE(player->isGunControl);
  Run(0.2);
  EXPECT_FALSE(player->isGunControl) << "third person after 0.5 s";
  zoneObject.FindComponent<engine::physics::BoxShape>()->setTrigger(true);  // the push made it solid

  struct Case {
    const char* tag;
    std::size_t smokes;
    bool smashed;
  };
  const Case cases[] = {{"Untagged", 0, false}, {"SmashSide", 1, true}, {"SmashSide", 1, true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(round++));
    DamageManager* near = Body("Near", {0, 0, 1});
    DamageManager* far = Body("Far", {0, 0, 90});
    SceneObject rock = SceneObject::Create("Rock");
    rock.setTag(c.tag);
    rock.transform().setPosition({0, 30, 0});
    rock.AddComponent<engine::physics::BoxShape>();
    auto* body = rock.AddComponent<engine::physics::PhysicsBody>();
    body->setKinematic(true);
    SceneObject piece = SceneObject::Create("Rock piece");
    piece.transform().SetParent(rock.transform(), false);
    auto* pieceBody = piece.AddComponent<engine::physics::PhysicsBody>();
    pieceBody->setKinematic(true);
    engine_.RunFrame(kFrame);
    rock.transform().setPosition({0, 0, 0});
    Run(0.1);
    const auto smokes = SceneObject::FindAllByTag("Smoke");
    ASSERT_EQ(smokes.size() - 1, c.smokes);
    if (c.smokes) {
      const SceneObject made = smokes.front() == smoke ? smokes.back() : smokes.front();
      EXPECT_FALSE(made.transform().parent());
      EXPECT_EQ(made.transform().position(), (engine::Vector3{0, 2, 0}));
    }
    EXPECT_EQ(near->hp <= 0, c.smashed);
    EXPECT_EQ(far->hp <= 0, c.smashed) << "also outside the zone";
    EXPECT_EQ(body->isKinematic(), !c.smashed);
    EXPECT_EQ(pieceBody->isKinematic(), !c.smashed);
    rock.SetActive(false);
    engine_.RunFrame(kFrame);
  }
  Run(5.1);
  EXPECT_EQ(SceneObject::FindAllByTag("Smoke").size(), 1u) << "the smoke goes 5 s later";
}

}  // namespace
