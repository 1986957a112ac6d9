// The enemies' behaviour: the per-frame cases, the alert from the player's shots, the aim of a
// shot, the enemy bullets, the target finder and the wandering character.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/ObjectPool.h"
#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/enemies/AIManager.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyBullet.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneAim.h"
#include "platform/base/Log.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/nav/tests/NavScene.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 50;
// The rig's box is 1 x 2 x 1 around this point, so the face towards the enemies lies at z = -17.5.
// The bullet distances below are counted to it.
const Vector3 kPlayerAt{0, 1, -18};
// Flee points lie at z = 10 and walk points at z = -10, so a destination alone tells which list it
// was drawn from.
const std::vector<Vector3> kFleeAt{{10, 0, 10}, {-10, 0, 10}};
const std::vector<Vector3> kWalkAt{{10, 0, -10}, {-10, 0, -10}};

bool Near(Vector3 a, Vector3 b, float tolerance = 0.05f) { return Vector3::Distance(a, b) <= tolerance; }
// An empty list gives false.
bool NearAny(Vector3 a, const std::vector<Vector3>& points) {
  for (Vector3 point : points) {
    if (Near(a, point)) return true;
  }
  return false;
}
// The slot of a played state name ("Walk_B" -> "Walk").
std::string SlotOf(const std::string& state) { return state.substr(0, state.find('_')); }
// Degrees about the vertical axis, 0 along +z and 90 along +x, in the range -180 to 180. A heading
// that passes 180 comes back negative.
float HeadingOf(engine::Transform transform) {
  const Vector3 forward = transform.forward();
  return std::atan2(forward.x, forward.z) * 57.29578f;
}

// A 40 x 40 floor with a navigation surface, the player rig (tagged "Player", its scope object's
// rifle holder and the enemy bullet template), the object pool and a spawner to put enemies under.
class EnemyAiTest : public ::testing::Test, protected engine::nav::testing::NavScene {
 protected:
  EnemyAiTest() {
    // A fixed seed makes the drawn points, animation variants and spreads repeat from run to run.
    // Gravity is switched off so that bullets fly in a straight line.
    engine::RandomNumbers::Get().Seed(5);
    engine::physics::PhysicsWorld::Get().setGravity(Vector3::zero());
    SceneObject::Create("Pool").AddComponent<Utilities::ObjectPool>();
    shelf_ = SceneObject::Create("Shelf");
    // Templates hang under this inactive object, so they do not run themselves and searches by tag
    // do not count them. Only their active copies are found.
    shelf_.SetActive(false);

    SceneObject rig = SceneObject::Create("Player");
    rig.setTag("Player");
    rig.transform().setPosition(kPlayerAt);
    rig.AddComponent<engine::physics::BoxShape>()->setSize({1, 2, 1});
    playerBody_ = rig.AddComponent<DamageManager>();
    playerBody_->IsPlayer = true;
    player_ = rig.AddComponent<Controller::PlayerController>();
    SceneObject scope = SceneObject::Create("Scope");
    scope.transform().SetParent(rig.transform());
    // The scope object carries the rifle holder whose shots alert the enemies, and it is also the
    // aim source that RigReCreate looks for.
    player_->fpsModObject = scope;
    player_->isGunControl = true;
    holder_ = scope.AddComponent<GunHanddle>();
    SceneObject rifle = SceneObject::Create("Rifle");  // never created: an empty magazine that only refuses
    rifle.SetActive(false);
    rifle.transform().SetParent(scope.transform());
    holder_->CurrentGun = rifle.AddComponent<Gun>();
    holder_->CurrentGun->Clip = 0;

    bulletTemplate_ = SceneObject::Create("EnemyBullet");
    bulletTemplate_.transform().SetParent(shelf_.transform());
    bulletTemplate_.AddComponent<engine::physics::PhysicsBody>()->setUsesGravity(false);
    auto* shot = bulletTemplate_.AddComponent<EnemyBullet>();
    shot->GroundHitFX = Effect("GroundHit");
    shot->BodyHitFX = Effect("BodyHit");
    // Enemies take their bullet from the player's controller, so a target without that controller
    // gives them nothing to fire.
    player_->enemyBullet = bulletTemplate_;
  }

  // The tag equals the name, which lets a test count the copies spawned during a flight with a
  // search by tag.
  SceneObject Effect(const std::string& tag) {
    SceneObject effect = SceneObject::Create(tag);
    effect.setTag(tag);
    effect.transform().SetParent(shelf_.transform());
    return effect;
  }

  // Leaving a list empty is how a test says that the spawner has no such points, which changes the
  // behaviour an enemy chooses. The markers get no parent, so they outlive the spawner when a test
  // destroys it.
  EnemySpawner* Spawner(bool flee, bool walk) {
    SceneObject object = SceneObject::Create("Spawner");
    auto* spawner = object.AddComponent<EnemySpawner>();
    auto points = [&](const std::vector<Vector3>& at, std::vector<engine::Transform>& into) {
      for (Vector3 point : at) {
        SceneObject marker = SceneObject::Create("Point");
        marker.transform().setPosition(point);
        into.push_back(marker.transform());
      }
    };
    if (flee) points(kFleeAt, spawner->enemyFleePoints);
    if (walk) points(kWalkAt, spawner->enemyWalkPoints);
    return spawner;
  }

  // An enemy under `spawner` at `at`, not yet started: its animator, animation switcher, agent
  // (when `withAgent`) and the AI with five slots of two variants each.
  EnemyAdvanced* AddEnemy(EnemySpawner* spawner, Vector3 at, bool withAgent = true, bool active = true) {
    SceneObject object = SceneObject::Create("Enemy");
    // Set before any component is added, so an inactive enemy can receive further references
    // before its AI is created for real.
    object.SetActive(active);
    object.transform().setPosition(at);
    if (spawner) object.transform().SetParent(spawner->transform());
    object.AddComponent<engine::anim::Animator>();
    auto* switcher = object.AddComponent<Controller::AnimationController>();
    switcher->currentState = "Idle";  // the template's first state
    if (withAgent) {
      auto* agent = object.AddComponent<engine::nav::NavigationAgent>();
      agent->setSpeed(2);
    }
    auto* enemy = object.AddComponent<EnemyAdvanced>();
    // The index is the slot: 0 run, 1 alert, 2 walk, 3 arrive, 4 stand. The two lists hold the
    // variants of one slot at the same index, and the tests strip the suffix because either may be
    // drawn.
    enemy->animString = {"Run_A", "Alert_A", "Walk_A", "Arrive_A", "Stand_A"};
    enemy->animString2 = {"Run_B", "Alert_B", "Walk_B", "Arrive_B", "Stand_B"};
    // Equal ends take chance out of the rate, and 0.01 s is shorter than a frame of 0.02 s. An
    // enemy with a target is therefore due to shoot in each frame until the target is cleared.
    enemy->shootRateRandom = {0.01f, 0.01f};
    enemy->ShootForce = 30;
    return enemy;
  }

  engine::LogCapture log_;
  SceneObject shelf_;
  Controller::PlayerController* player_ = nullptr;
  DamageManager* playerBody_ = nullptr;
  GunHanddle* holder_ = nullptr;
  SceneObject bulletTemplate_;
};

TEST_F(EnemyAiTest, EachFrameTakesTheFirstCaseThatApplies) {
  ASSERT_TRUE(surface->Build());
  // Self is the place where the enemy stands, set when it stops there. Zero is an agent that was
  // never sent anywhere.
  enum class Goes { Flee, Walk, Self, Zero };
  struct Case {
    const char* label;
    // The first two fields say which point lists the spawner has, and the other three put the
    // enemy in its situation before its first frame. Several rows satisfy more than one case,
    // which pins down the order of the checks: fleeing wins over firing, for instance.
    bool flee, walk, alerted, arrived, target;
    int frames;
    const char* slot;  // the state shown last
    float speed;
    Goes destination;
    bool fired, frozen;
  };
  const Case cases[] = {
      {"fleeing: a flee point drawn, running", true, true, true, false, false, 1, "Run", 4, Goes::Flee, false, false},
      {"fleeing before firing at a target", true, true, true, false, true, 1, "Run", 4, Goes::Flee, false, false},
      {"in cover: the stance, frozen, stopped here", true, true, true, true, false, 1, "Alert", 4, Goes::Self, false, true},
      {"in cover with a target: fires at once", true, false, true, true, true, 1, "Alert", 4, Goes::Self, true, true},
      {"alerted without flee points: frozen stance, patrol arrives here", false, true, true, true, false, 1, "Alert", 2,
       Goes::Self, false, true},
      {"attacking: a target and no flee points", false, true, true, false, true, 1, "Alert", 2, Goes::Zero, true, true},
      {"attacking: a target without any alert", false, true, false, false, true, 1, "Idle", 2, Goes::Zero, true, false},
      {"patrolling: a walk point, arrived", false, true, false, true, false, 1, "Arrive", 2, Goes::Walk, false, false},
      {"idle with flee and walk points: the first walk point", true, true, false, true, false, 1, "Arrive", 2, Goes::Walk,
       false, false},
      {"idle with flee and walk points: a flee point the next frame", true, true, false, true, false, 2, "Arrive", 2,
       Goes::Flee, false, false},
      {"standing: faces the player, sends nothing", false, false, false, false, false, 1, "Stand", 0, Goes::Zero, false,
       false},
      {"standing with flee points: sent to one, at speed 0", true, false, false, false, false, 1, "Stand", 0, Goes::Flee,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EnemySpawner* spawner = Spawner(c.flee, c.walk);
    const Vector3 at{2, 0, 0};
    EnemyAdvanced* enemy = AddEnemy(spawner, at);
    enemy->NavAgent = enemy->FindComponent<engine::nav::NavigationAgent>();
    // On a floor of 40 x 40 a stopping distance of 1000 makes any destination count as reached,
    // while 0 keeps the enemy on its way during the frames run here.
    enemy->NavAgent->setStoppingDistance(c.arrived ? 1000.0f : 0.0f);
    // Facing +x at the start, so the turn towards the player in the standing rows cannot pass by
    // accident.
    enemy->transform().setRotation(engine::Quaternion::Euler(0, 90, 0));
    if (c.alerted) {
      // The alert comes before the enemy's first frame, so the link to the spawner is given by
      // hand instead of being left to its start.
      enemy->enemySpawner = spawner;
      enemy->OnShoot();
    }
    if (c.target) enemy->Target = player_->sceneObject();
    Frames(c.frames, kFrame);

    auto* switcher = enemy->FindComponent<Controller::AnimationController>();
    EXPECT_EQ(SlotOf(switcher->currentState), c.slot);
    // Freezing takes the animator away from the switcher. From then on changes by name are
    // ignored, and the stance stays as it is.
    EXPECT_EQ(!switcher->animAll, c.frozen);
    EXPECT_EQ(enemy->NavAgent->speed(), c.speed);
    const Vector3 destination = enemy->NavAgent->destination();
    switch (c.destination) {
      case Goes::Flee: EXPECT_TRUE(NearAny(destination, kFleeAt)); break;
      case Goes::Walk: EXPECT_TRUE(NearAny(destination, kWalkAt)); break;
      case Goes::Self:  // where it stands on the surface, which it did not leave
        EXPECT_TRUE(Near(destination, enemy->transform().position()));
        // The destination follows the enemy's own position, so this second check against the
        // starting point is needed to show that the enemy did not walk off. The wider tolerance
        // allows for placement on the surface.
        EXPECT_TRUE(Near(destination, at, 0.25f));
        break;
      case Goes::Zero: EXPECT_TRUE(Near(destination, Vector3::zero())); break;
    }
    EXPECT_EQ(bool(enemy->bullet), c.fired);
    if (c.frozen) {
      EXPECT_TRUE(enemy->NavAgent->isStopped());
      // From cover the state it shows; alerted where it stands the first name of the slot.
      EXPECT_EQ(enemy->currentAnim, c.flee ? switcher->currentState : "Alert_A");
    }
    if (!c.walk && !c.alerted) {  // turned to face the player, about the vertical axis only
      // From (2, 0, 0) to the player at (0, 1, -18) the difference is -2 on x and -18 on z, a
      // heading of about -173.7 degrees. The player's extra height of 1 must not tilt the enemy.
      EXPECT_NEAR(HeadingOf(enemy->transform()), std::atan2(-2.0f, -18.0f) * 57.29578f, 0.1f);
      EXPECT_NEAR(enemy->transform().forward().y, 0, 1e-4f);
    }
    // The enemy is the spawner's child and goes with it, at once and not at the end of a frame, so
    // the next row starts without an earlier enemy in the scene.
    SceneObject::DestroyNow(spawner->sceneObject());
  }
}

TEST_F(EnemyAiTest, AStartDrawsTheShotRateToTwoDecimalsAndSaysWhatTheTemplateLacks) {
  // A null error means that the start must log nothing under the AI's own prefix. The tie rows use
  // 0.125 and 0.375 because both are exact in binary; rounding halves away from zero would give
  // 0.13 for the first.
  struct Case {
    const char* label;
    std::vector<float> range;
    std::size_t names;
    float rate;
    const char* error;
  };
  const Case cases[] = {
      {"drawn and rounded", {1.234f, 1.234f}, 5, 1.23f, nullptr},
      {"a tie goes to the even digit, down", {0.125f, 0.125f}, 5, 0.12f, nullptr},
      {"a tie goes to the even digit, up", {0.375f, 0.375f}, 5, 0.38f, nullptr},
      {"one value: the rate stays", {2.0f}, 5, 1.0f, "shootRateRandom needs two values"},
      {"four names: the last slot plays nothing", {1, 1}, 4, 1.0f, "need five names each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log_.Clear();
    // With no points, no agent and no target the enemy falls through to standing, the case that
    // needs the fifth name.
    EnemyAdvanced* enemy = AddEnemy(Spawner(false, false), {0, 0, 0}, false);
    enemy->shootRateRandom = c.range;
    // Only the first list is shortened and the second keeps its five names, so the check has to
    // cover both lists before either is indexed.
    enemy->animString.resize(c.names);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(enemy->ShootRate, c.rate);
    EXPECT_EQ(log_.ContainsFragment(c.error ? c.error : "[EnemyAdvanced]"), c.error != nullptr);
    // Standing is slot 4: played only with all five names.
    EXPECT_EQ(SlotOf(enemy->FindComponent<Controller::AnimationController>()->currentState),
              c.names == 5 ? "Stand" : "Idle");
    SceneObject::DestroyNow(enemy->transform().parent().sceneObject());
  }
}

TEST_F(EnemyAiTest, EveryScopeOpeningIsOneAlertAndADestroyedEnemyHearsNothing) {
  EnemySpawner* spawner = Spawner(true, true);
  EnemyAdvanced* enemy = AddEnemy(spawner, {0, 0, 0}, false);
  Frames(1, kFrame);
  // Between the enemy's two connections a listener that takes the first alert back: the enemy is
  // alerted again afterwards only if its second connection ran in the same shot.
  std::vector<bool> seen;
  // Listeners run in the order they were connected, and the test relies on it: first alert, then
  // the listener below, then second alert.
  enemy->GunActionChange();
  // The connection is declared after `seen`, which the listener writes to, so it is cut before
  // that vector is destroyed.
  engine::ScopedConnection between = holder_->ShootAction().Connect([&] {
    seen.push_back(enemy->onShoot);
    enemy->onShoot = false;
  });
  enemy->GunActionChange();
  holder_->Shoot();
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_TRUE(enemy->onShoot);
  // Both alerts were spent: the next shot finds the enemy deaf.
  enemy->onShoot = false;
  holder_->Shoot();
  // The false shows that the first connection had already been used up: each call of
  // GunActionChange buys one alert and has to be repeated for another.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(enemy->onShoot);

  // A disabled AI drops its connection and does nothing.
  enemy->GunActionChange();
  enemy->setEnabled(false);
  holder_->Shoot();
  // Enabling does not restore the dropped connection. An enemy that was switched off stays deaf
  // until GunActionChange is called again.
  enemy->setEnabled(true);
  holder_->Shoot();
  EXPECT_FALSE(enemy->onShoot);

  // Subscribed, then destroyed: the next shot reaches nothing that is gone.
  EnemyAdvanced* other = AddEnemy(spawner, {3, 0, 0}, false);
  other->GunActionChange();
  // Two connections are open at the moment of destruction, so cutting just one of them would still
  // leave a call into a destroyed enemy.
  other->GunActionChange();
  SceneObject::Destroy(other->sceneObject());
  Frames(1, kFrame);
  holder_->Shoot();
  // The listener in between ran on each of the five shots fired in this test, so the last shot did
  // go out and was heard by those still connected.
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(EnemyAiTest, AShotAimsBelowTheTargetWithTheSpreadAndToItsSideWhenAttackingFromAMuzzle) {
  struct Case {
    const char* label;
    bool muzzle, cover;
    Vector3 offset;  // besides the spread on all three axes
  };
  // The sideways shift of 5 needs both an attack and a muzzle point. From cover, or from the
  // enemy's own position, the aim is just 1 below the target.
  const Case cases[] = {
      {"attacking from a muzzle point", true, false, {5, -1, 0}},
      {"attacking without a muzzle point: from the enemy", false, false, {0, -1, 0}},
      {"from cover, with a muzzle point", true, true, {0, -1, 0}},
  };
  ASSERT_TRUE(surface->Build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EnemySpawner* spawner = Spawner(c.cover, false);
    EnemyAdvanced* enemy = AddEnemy(spawner, {4, 0, 0});
    // Any flee point counts as reached at once, so the covered row is in cover within its first
    // frame. The rows without points are not affected.
    enemy->FindComponent<engine::nav::NavigationAgent>()->setStoppingDistance(1000);
    if (c.muzzle) {
      SceneObject muzzle = SceneObject::Create("Muzzle");
      muzzle.transform().SetParent(enemy->transform());
      muzzle.transform().setLocalPosition({0.3f, 1.5f, 0.5f});
      enemy->MuzzlePoint = muzzle.transform();
    }
    if (c.cover) {
      enemy->enemySpawner = spawner;
      enemy->OnShoot();
    }
    enemy->Target = player_->sceneObject();
    Frames(1, kFrame);  // started (and in cover): its first shot
    // Read after the first frame, when the enemy has started and turned, because the muzzle moves
    // with it.
    const Vector3 origin = c.muzzle ? enemy->MuzzlePoint.position() : enemy->transform().position();

    constexpr std::uint32_t kSeed = 99;
    engine::RandomNumbers::Get().Seed(kSeed);
    engine::RandomNumbers expected;
    expected.Seed(kSeed);
    // A second generator with the same seed predicts the draw. The spread must be the first number
    // taken in the coming frame, and one number serves all three axes, so another draw placed
    // before it in the AI would fail this test.
    const float spread = expected.FloatBetween(-10, 10);
    // Kept so that the check below proves a new bullet was fired after the seeding, not just that
    // the one from the first frame is still there.
    SceneObject before = enemy->bullet;
    Frames(1, kFrame);
    ASSERT_TRUE(enemy->bullet);
    EXPECT_NE(enemy->bullet, before);
    // With a spread of 2 and the offset (5, -1, 0) the aim is (0 + 2 + 5, 1 + 2 - 1, -18 + 2 + 0)
    // = (7, 2, -16).
    const Vector3 aim = kPlayerAt + Vector3(spread, spread, spread) + c.offset;
    const Vector3 forward = enemy->bullet.transform().forward();
    EXPECT_TRUE(Near(forward, (aim - origin).normalized(), 1e-3f))
        << forward.x << " " << forward.y << " " << forward.z;
    // ShootForce becomes the bullet's speed directly: the direction has length 1 and the velocity
    // has length 30.
    EXPECT_TRUE(Near(enemy->bullet.FindComponent<engine::physics::PhysicsBody>()->velocity(),
                     (aim - origin).normalized() * 30, 0.05f));
    SceneObject::DestroyNow(spawner->sceneObject());
  }
}

TEST_F(EnemyAiTest, WithoutARigOnTheTargetOrWhileReloadingNothingIsFiredButTheTimerRestarts) {
  EnemyAdvanced* enemy = AddEnemy(Spawner(false, false), {0, 0, 0}, false);
  Frames(1, kFrame);
  // This object has no player controller, so there is no bullet template to take from it.
  SceneObject dummy = SceneObject::Create("Dummy");
  enemy->Target = dummy;
  Frames(1, kFrame);
  EXPECT_FALSE(enemy->bullet);
  // The timer restarts although nothing left the muzzle. A failed attempt therefore costs a whole
  // interval instead of being tried again straight away.
  EXPECT_FLOAT_EQ(enemy->shootStartTime, float(engine::Time::time()));

  enemy->Target = player_->sceneObject();
  // An argument of 0 blocks firing and 1 allows it again. The target stays set in between, so the
  // shot follows in the first frame after the release.
  enemy->AnimReload(0);
  Frames(1, kFrame);
  EXPECT_FALSE(enemy->bullet);
  EXPECT_FLOAT_EQ(enemy->shootStartTime, float(engine::Time::time()));
  enemy->AnimReload(1);
  Frames(1, kFrame);
  EXPECT_TRUE(enemy->bullet);
}

TEST_F(EnemyAiTest, ABulletOnThePlayerHurtsItOnceAndEndsThatFrame) {
  EnemyAdvanced* enemy = AddEnemy(Spawner(false, false), {0, 1, 0}, false);
  Frames(1, kFrame);
  enemy->Target = player_->sceneObject();
  // Called directly with a muzzle and a direction, which skips the spread and makes the point of
  // impact exact.
  enemy->ShootTarget({0, 1, -2}, {0, 0, -1});
  enemy->Target = {};  // this one shot only
  SceneObject shot = enemy->bullet;
  ASSERT_TRUE(shot);
  // At speed 30 the bullet covers 0.6 in this frame and yet hits a face 15.5 away. The hit is
  // found by looking ahead along the path and not by touching the box.
  Frames(1, kFrame);
  EXPECT_EQ(playerBody_->hp, 90);
  // From z = -2 to the face at z = -17.5 is 15.5. The tolerance is a little more than one frame's
  // travel of 0.6, so it does not matter whether the bullet moves before it measures.
  EXPECT_NEAR(playerBody_->distancedamage, 15.5f, 0.7f);  // from the muzzle to the box's face
  // A bullet that hits a player is destroyed instead of going back to the pool, so the handle
  // turns false.
  EXPECT_FALSE(shot);
  const auto effects = SceneObject::FindAllByTag("BodyHit");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(effects[0].transform().position().z, -17.5f, 0.01f);
  EXPECT_TRUE(Near(effects[0].transform().forward(), {0, 0, 1}, 1e-3f));  // along the face's normal
  EXPECT_TRUE(SceneObject::FindAllByTag("GroundHit").empty());
  // Its return to the pool finds nothing to return; the effect is gone after a second.
  engine.RunFor(2.1, kFrame);
  EXPECT_FALSE(log_.ContainsFragment("RECYLE"));
  EXPECT_TRUE(SceneObject::FindAllByTag("BodyHit").empty());
  EXPECT_EQ(playerBody_->hp, 90);
}

TEST_F(EnemyAiTest, ABulletLeavesAnImpactEveryFrameOnTheGroundAndDamagesWhatItPassesOncePerFlight) {
  auto* crate = AddBox("Crate", {0, 1, 8}, {1, 1, 1});
  auto* crateBody = crate->sceneObject().AddComponent<DamageManager>();
  EnemyAdvanced* enemy = AddEnemy(Spawner(false, false), {0, 1, 0}, false);
  // At speed 2 the flight of 2 s covers 4 units, from z = 1 to z = 5, short of the crate's face at
  // z = 7.5.
  enemy->ShootForce = 2;  // it never reaches the crate
  Frames(1, kFrame);
  enemy->Target = player_->sceneObject();
  enemy->ShootTarget({0, 1, 1}, {0, 0, 1});
  enemy->Target = {};  // this one shot only
  SceneObject shot = enemy->bullet;
  ASSERT_TRUE(shot);
  Frames(1, kFrame);
  EXPECT_EQ(crateBody->hp, 90);
  // From the muzzle at z = 1 to the face at z = 7.5 is 6.5. The damage is dealt from afar in the
  // first frame, just as with the player.
  EXPECT_NEAR(crateBody->distancedamage, 6.5f, 0.7f);
  // The crate in its way all along: one impact a frame, and one damage in all.
  Frames(10, kFrame);
  EXPECT_EQ(crateBody->hp, 90);
  // One impact from the first frame and ten from the next make 11. Only 0.22 s have passed, so
  // none has yet reached the end of its second.
  EXPECT_EQ(SceneObject::FindAllByTag("GroundHit").size(), 11u);
  EXPECT_TRUE(shot.activeSelf());

  // Back in the pool 2 s after the shot; the impacts last a second each.
  engine.RunFor(1.7, kFrame);
  EXPECT_TRUE(shot.activeSelf());
  engine.RunFor(0.15, kFrame);
  EXPECT_FALSE(shot.activeSelf());
  EXPECT_EQ(shot.transform().parent(), Utilities::ObjectPool::Instance()->transform());
  // The bullet still exists, inactive in the pool, but the enemy must let go of it, because the
  // pool may hand it to another shooter.
  EXPECT_FALSE(enemy->bullet);

  // Handed out again: a new flight from the new muzzle, which damages the crate again.
  crate->sceneObject().transform().setPosition({3, 1, 8});
  enemy->Target = player_->sceneObject();
  enemy->ShootTarget({3, 1, 4}, {0, 0, 1});
  enemy->Target = {};
  // The pool gives back the same object, so what the first flight left in it has to be reset: the
  // starting point, which the damage distance is measured from, and the mark that damage was
  // already dealt.
  EXPECT_EQ(enemy->bullet, shot);
  EXPECT_EQ(shot.FindComponent<EnemyBullet>()->positionTmp, Vector3(3, 1, 4));
  Frames(3, kFrame);
  EXPECT_EQ(crateBody->hp, 80);
  // The crate's face is still at z = 7.5 and the new muzzle at z = 4, which gives 3.5. A start
  // kept from the first flight would give about 6.5 or more.
  EXPECT_NEAR(crateBody->distancedamage, 3.5f, 0.7f);
}

TEST_F(EnemyAiTest, TheTargetFinderRefreshesOnlyTheTagsAskedForEveryTenthOfASecond) {
  auto* finder = SceneObject::Create("AI").AddComponent<AIManager>();
  // Set as soon as the component is created, without a frame, so enemies can reach the finder
  // through the static field from the start.
  EXPECT_EQ(AIManager::TargetFinder.get(), finder);
  SceneObject first = SceneObject::Create("Soldier");
  first.setTag("Enemy");
  Frames(1, kFrame);

  // Callers must accept null on the first question about a tag and ask again later, even though
  // the list behind it is filled at that moment.
  EXPECT_EQ(finder->FindTargetTag("Enemy"), nullptr);  // unknown: made and filled, none answered
  EXPECT_EQ(finder->FindTargetTag("Nobody"), nullptr);
  ASSERT_EQ(finder->TargetList.at("Enemy").Targets.size(), 1u);
  EXPECT_FALSE(finder->TargetList.at("Enemy").IsActive);
  // False although the point is the player's own position: the player's list is only being created
  // by this question.
  EXPECT_FALSE(finder->IsPlayerAround(kPlayerAt, 1));  // the first question about the player

  SceneObject second = SceneObject::Create("Soldier");
  second.setTag("Enemy");
  // A refresh is recognised by the change of timeTmp, so this loops without end if the finder
  // stops refreshing.
  auto refreshFrame = [&] {  // runs frames until the finder refreshes; gives the time of it
    const float last = finder->timeTmp;
    while (finder->timeTmp == last) Frames(1, kFrame);
    return finder->timeTmp;
  };
  // Neither was asked for since it was made: both left alone.
  float at = refreshFrame();
  EXPECT_EQ(finder->TargetList.at("Enemy").Targets.size(), 1u);
  EXPECT_EQ(finder->TargetTypeCount, 0);
  // The limit is inclusive: a distance of exactly 2 is within 2, but not within 1.9. Asking also
  // marks the player's list for the next refresh, which the count of 2 below depends on.
  EXPECT_TRUE(finder->IsPlayerAround(kPlayerAt + Vector3(0, 0, 2), 2));
  EXPECT_FALSE(finder->IsPlayerAround(kPlayerAt + Vector3(0, 0, 2), 1.9f));

  TargetCollector* soldiers = finder->FindTargetTag("Enemy");
  ASSERT_NE(soldiers, nullptr);
  EXPECT_TRUE(soldiers->IsActive);
  const float next = refreshFrame();
  EXPECT_GT(next - at, 0.1f);
  // The finder looks at the clock once a frame, so a refresh can come up to one frame late: more
  // than 0.1 s and at most about 0.12 s.
  EXPECT_LE(next - at, 0.1f + kFrame + 1e-4f);
  EXPECT_EQ(soldiers->Targets.size(), 2u);
  // The refresh takes the mark off again. A list stays up to date only as long as somebody keeps
  // asking for it.
  EXPECT_FALSE(soldiers->IsActive);
  EXPECT_EQ(finder->TargetTypeCount, 2);  // the player's too: asked for above
  at = next;
  EXPECT_GT(refreshFrame() - at, 0.1f);
  EXPECT_EQ(finder->TargetTypeCount, 0);

  // An enemy's FindTarget: the last one within range, or any with Rush; none past the range.
  EnemyAdvanced* enemy = AddEnemy(nullptr, {0, 0, -10}, false);
  enemy->TargetTag = {"Player"};
  enemy->FindTarget();
  EXPECT_EQ(enemy->Target, player_->sceneObject());
  enemy->Target = {};
  enemy->DetectDistance = 5;
  enemy->FindTarget();
  EXPECT_FALSE(enemy->Target);
  enemy->Rush = true;
  enemy->FindTarget();
  EXPECT_EQ(enemy->Target, player_->sceneObject());

  finder->Clear();
  EXPECT_TRUE(finder->TargetList.empty());
  // Clearing forgets the tags too, so the next question is a first one again and yields null.
  EXPECT_EQ(finder->FindTargetTag("Enemy"), nullptr);
}

TEST_F(EnemyAiTest, AnEnemyTurnsAt350DegreesPerSecondOfGameTime) {
  // The spawner has walk points but the enemy has no agent, so it does not fall into the standing
  // case, which would turn it towards the player and disturb the headings.
  EnemyAdvanced* enemy = AddEnemy(Spawner(false, true), {0, 0, 0}, false);
  Frames(1, kFrame);
  engine::Time::setTimeScale(0.5);
  enemy->lookDir = {1, 0, 0};
  enemy->isLook = true;
  Frames(5, kFrame);  // 5 x 0.02 s x 0.5 = 0.05 s of game time
  // 350 degrees per second over 0.05 s of game time is 17.5 degrees. Unscaled time would give 35.
  EXPECT_NEAR(HeadingOf(enemy->transform()), 17.5f, 0.01f);
  EXPECT_TRUE(enemy->isLook);
  // Together 26 frames make 0.26 s and 91 degrees, just enough for the turn of 90. Reaching the
  // direction ends the request by itself.
  Frames(21, kFrame);
  EXPECT_NEAR(HeadingOf(enemy->transform()), 90, 0.1f);
  EXPECT_FALSE(enemy->isLook);
  // The short way round, to the other side.
  enemy->lookDir = {-1, 0, -1};
  enemy->isLook = true;
  Frames(5, kFrame);
  EXPECT_NEAR(HeadingOf(enemy->transform()), 107.5f, 0.01f);
}

TEST_F(EnemyAiTest, AlertedAcquiresThePlayerAfterHalfASecondAndShowsTheMuzzleFlash) {
  // The flash is set with the template, before the AI is created, which stops and hides it.
  EnemyAdvanced* enemy = AddEnemy(Spawner(false, true), {0, 0, 0}, false, false);
  SceneObject flash = SceneObject::Create("Flash");
  flash.transform().SetParent(enemy->transform());
  enemy->oneShotMuzzleFX = flash.AddComponent<engine::render::ParticleEffect>();
  enemy->sceneObject().SetActive(true);
  EXPECT_FALSE(flash.activeSelf());
  EXPECT_FALSE(enemy->oneShotMuzzleFX->isPlaying());
  EnemyAdvanced* fresh = AddEnemy(Spawner(false, true), {5, 0, 0}, false);
  Frames(1, kFrame);

  enemy->OnShoot();
  // The stance changes within the call itself, while the target follows later on a timer.
  EXPECT_EQ(SlotOf(enemy->currentAnim), "Alert");
  // 0.45 s is just short of the half second, and the further 0.1 s goes past it. The two checks
  // together keep the delay between those times.
  engine.RunFor(0.45, kFrame);
  EXPECT_FALSE(enemy->Target);
  EXPECT_FALSE(flash.activeSelf());
  engine.RunFor(0.1, kFrame);
  EXPECT_EQ(enemy->Target, player_->sceneObject());
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_TRUE(enemy->oneShotMuzzleFX->isPlaying());
  EXPECT_EQ(flash.transform().localScale(), Vector3(0.3f, 0.3f, 0.3f));

  // Without `shoot` an alert acquires nothing.
  fresh->shoot = false;
  fresh->OnShoot();
  // Twice the usual delay, so a late acquisition would show here as well.
  engine.RunFor(1, kFrame);
  EXPECT_FALSE(fresh->Target);
}

TEST_F(EnemyAiTest, RigReCreateMakesTheScopeTheFirstAimSourceAndBuildsTheRigAgain) {
  EnemyAdvanced* enemy = AddEnemy(nullptr, {0, 0, 0}, false);
  auto* rig = enemy->sceneObject().AddComponent<engine::anim::PoseRig>();
  enemy->RigReCreate();  // no aims in the scene: nothing
  // The count stays at the one build made when the rig was added. Without an aim to change there
  // is no reason to build again.
  EXPECT_EQ(rig->buildCount(), 1);

  SceneObject spine = SceneObject::Create("Spine");
  spine.transform().SetParent(enemy->transform());
  auto* aim = spine.AddComponent<engine::anim::BoneAim>();
  SceneObject old = SceneObject::Create("Old");
  // Two sources with different weights show that only the first transform is replaced: its weight
  // and the second source stay.
  aim->sources = {{old.transform(), 0.5f}, {old.transform(), 1}};
  // This aim has no sources, so one has to be added instead of replaced. It also lies outside the
  // enemy, which shows that aims are looked up in the whole scene.
  auto* bare = SceneObject::Create("Head").AddComponent<engine::anim::BoneAim>();
  enemy->RigReCreate();
  const engine::Transform scope = player_->fpsModObject.transform();
  EXPECT_EQ(aim->sources[0].transform, scope);
  EXPECT_EQ(aim->sources[0].weight, 0.5f);
  EXPECT_EQ(aim->sources[1].transform, old.transform());
  ASSERT_EQ(bare->sources.size(), 1u);
  EXPECT_EQ(bare->sources[0].transform, scope);
  EXPECT_EQ(rig->buildCount(), 2);
  // The rig builds from the aims beneath its own object, so it contains the spine and not the
  // separate head. Its copy shows the new source, which means the sources were changed before the
  // build.
  ASSERT_EQ(rig->built().size(), 1u);
  EXPECT_EQ(rig->built()[0].sources[0].transform, scope);
  EXPECT_TRUE(enemy->FindComponent<engine::anim::Animator>()->enabled());

}

TEST_F(EnemyAiTest, TheWanderingCharacterPicksAPointRunsOrStandsAndFallsUntilGrounded) {
  SceneObject object = SceneObject::Create("Wanderer");
  object.transform().setPosition({0, 5, 0});
  auto* mover = object.AddComponent<engine::physics::CapsuleMover>();
  mover->setHeight(2);
  auto* animation = object.AddComponent<engine::anim::Animation>();
  animation->AddClip({"Idle", 1, true});
  animation->AddClip({"Run", 1, true});
  // Keeps the clips from starting by themselves, so whatever plays later was chosen by the
  // character.
  animation->setPlayAutomatically(false);
  auto* wanderer = object.AddComponent<Enemy>();
  wanderer->PatolDistance = 15;
  Frames(1, kFrame);
  EXPECT_LE(std::fabs(wanderer->targetPosition.x), 15.0f);
  EXPECT_LE(std::fabs(wanderer->targetPosition.z), 15.0f);
  // The waiting time is drawn from 1 to 10 s and may already have been reduced by the frame that
  // drew it, hence the allowance of one frame.
  EXPECT_GE(wanderer->timethink, 1.0f - kFrame);
  EXPECT_LE(wanderer->timethink, 10.0f);
  // In the air: falling faster every frame.
  EXPECT_FALSE(wanderer->isGrounded);
  // The fixture has set the world's gravity to zero, so this fall comes from the character's own
  // velocity and not from the physics.
  EXPECT_LT(wanderer->fallvelocity, 0);
  const float height = object.transform().position().y;
  Frames(1, kFrame);
  EXPECT_LT(object.transform().position().y, height);

  // Run: cross-fading to RunPose and moving towards the point; stand: idle and still.
  for (int state : {0, 1}) {
    SCOPED_TRACE(state);
    wanderer->state = state;
    // A long wait keeps the character from drawing a new state or point during the 60 frames,
    // which last 1.2 s, and replacing the ones set here.
    wanderer->timethink = 100;
    wanderer->targetPosition = {10, 0, 0};
    // Long enough for the character, which started at a height of 5, to reach the floor as well,
    // since both rounds expect it grounded.
    Frames(60, kFrame);
    EXPECT_TRUE(animation->IsPlaying(state == 0 ? "Run" : "Idle"));
    EXPECT_TRUE(wanderer->isGrounded);
    if (state == 0) {
      EXPECT_GT(wanderer->moveDirection.x, 0.9f);
    } else {
      // Compared exactly with zero: standing must set the horizontal movement to zero and not let
      // it fade out. The vertical part is left out, as falling uses it.
      EXPECT_EQ(wanderer->moveDirection.x, 0.0f);
      EXPECT_EQ(wanderer->moveDirection.z, 0.0f);
    }
  }
  // Checked after the standing round, so both the distance covered and the heading of the run have
  // to survive it.
  EXPECT_GT(object.transform().position().x, 1.0f);
  EXPECT_NEAR(HeadingOf(object.transform()), 90, 2);
}

}  // namespace
