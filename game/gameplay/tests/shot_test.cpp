// The bullet: its launch, the hit rays and their dispatch, the look-ahead, the hit zones and the
// player's shot counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/HitZones.h"
#include "game/gameplay/tests/ShotScene.h"
#include "game/gameplay/zones/Hit_DoubleShot.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Time.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using Models::PlayerData;
using shot_testing::kFrame;
using shot_testing::RecordingPreset;
using shot_testing::RecordingZone;

// Answers the two messages a hit sends, noting what came.
class MessageProbe : public engine::Component {
 public:
  // Not owned, and used without a null check, so it must be set before the first message arrives.
  // Several probes may share one list, which then shows the order of messages across objects.
  std::vector<std::string>* heard = nullptr;
  void ApplyDamage(float damage) { heard->push_back(name() + " ApplyDamage " + std::to_string(int(damage))); }
  void DoHit() { heard->push_back(name() + " DoHit"); }
  // The hit sends its messages by name, and this table ties the names to the methods. The type
  // also has to be registered, which the fixture does in its constructor.
  static void DeclareMessages(engine::MessageList& messages) {
    messages.Add("ApplyDamage", &MessageProbe::ApplyDamage).Add("DoHit", &MessageProbe::DoHit);
  }
};

// Counts lines equal to the whole message; a line that merely contains it does not count.
int CountOf(const engine::LogCapture& log, const std::string& message) {
  int count = 0;
  for (const std::string& line : log.messages()) count += line == message ? 1 : 0;
  return count;
}

// A body zone that notes its hits.
class RecordingBody : public Hit_Body {
 public:
  // Passes on the fields of Hit_Body and adds none, as the list of hits is set from code.
  static void DeclareFields(engine::FieldList<RecordingBody>& fields) { fields.Base<Hit_Body>(); }
  std::vector<std::string>* hits = nullptr;
  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override {
    // Noted first and then handed to Hit_Body, so the zone still does its damage and the hp checks
    // hold.
    hits->push_back(name());
    Hit_Body::OnHit(hit, bullet);
  }
};

class ShotTest : public shot_testing::ShotScene {
 protected:
  ShotTest() {
    engine::RegisterMessages<MessageProbe>();
    // Every hp expected below follows from this 40: a body hit takes 100 to 60, and a head hit
    // costs three times as much, 120.
    PlayerData::SetGunDamage(40);
  }

  // A started bullet at the origin flying +z with nothing in its first ray; the running ray's
  // stretch is set by hand.
  AsBullet* FlyingBullet(float speed = 790) {
    // The frame run here starts the bullet and fires its first ray. A collider within that ray
    // could end the bullet and leave the returned pointer dangling, so callers add their targets
    // afterwards. Homing is off so that nothing steers it from +z.
    AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1}, speed);
    bullet->Homing = false;
    Frames(1);
    return bullet;
  }
  // Places the bullet at `position` flying +z, its last stretch `stretch` long.
  // A body zone on `object` with its own damage manager, noting its hits.
  DamageManager* BodyZone(SceneObject object) {
    // The zone and its damage manager sit on the same object and are tied together by hand, so a
    // test can call a ray at once without waiting for the zone to look one up.
    auto* zone = object.AddComponent<RecordingBody>();
    zone->hits = &hits_;
    auto* damage = object.AddComponent<DamageManager>();
    zone->damageManage = damage;
    return damage;
  }
  // Puts a started bullet in mid-flight without a physics step, so that a test can fire a single
  // running ray by hand. The velocity gives the direction, and the stretch decides how far back
  // the ray reaches.
  static void PlaceRunning(AsBullet& bullet, Vector3 position, float stretch) {
    bullet.transform().setPosition(position);
    bullet.rigidBodyComp->setVelocity({0, 0, 800});
    bullet.runningmMagnitude = stretch;
  }
};

TEST_F(ShotTest, TheLaunchSpeedIsTheSameAtAnyFrameRateAndInBulletTime) {
  struct Case {
    const char* label;
    double frame, timeScale, fixedStep;
  };
  // In bullet time the step shrinks with the time scale: 0.02 * 0.005 = 0.0001. All three rows
  // must give the same launch, 790 * 62 / 60, about 816.3, whatever the length of frame or step.
  const Case cases[] = {
      {"60 fps", 1.0 / 60, 1, 0.02},
      {"120 fps", 1.0 / 120, 1, 0.02},
      {"bullet time", 1.0 / 60, 0.005, 0.0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Time::setTimeScale(c.timeScale);
    engine::Time::setFixedDeltaTime(c.fixedStep);
    AsBullet* bullet = Bullet({0, 100, 0}, {0, 0, 1});
    engine_.RunFrame(c.frame);
    EXPECT_NEAR(bullet->rigidBodyComp->velocity().magnitude(), 790.0f * 62 / 60, 0.01f);
    // The stored launch velocity keeps the plain 790; the factor of 62 / 60 shows up in the body's
    // velocity alone.
    EXPECT_EQ(bullet->initialVelocity, (Vector3{0, 0, 790}));
    SceneObject::DestroyNow(bullet->sceneObject());
  }
}

// A zone far beyond the first ray, met by the running rays alone: at frame rates where some frames
// hold no physics step, the ray after such a frame still reaches back over the whole last step.
TEST_F(ShotTest, TheRunningRaysMissNothingAtAnyFrameRate) {
  // At 50 fps each frame matches one step of 0.02 s. At 144 fps a frame lasts about 0.007 s, so
  // roughly two frames in three hold no step.
  for (double frame : {1.0 / 50, 1.0 / 60, 1.0 / 120, 1.0 / 144}) {
    SCOPED_TRACE(std::to_string(int(std::lround(1 / frame))) + " fps");
    hits_.clear();
    engine::Time::setFixedDeltaTime(0.02);
    // At about 816 units a second the bullet moves some 16 units a step, while the wall is 0.2
    // thick. The bullet's position will almost surely never fall inside it, so a ray over the
    // whole stretch has to find it.
    SceneObject wall = Box("Wall", {0, 1, 45}, {2, 2, 0.2f});
    Zone(wall);
    SceneObject bullet = Bullet({0, 1, 0}, {0, 0, 1})->sceneObject();
    // Even at 144 fps, 30 frames are 0.21 s or about 170 units of flight, so a wall 45 units away
    // is well within the cap.
    for (int i = 0; i < 30 && hits_.empty(); ++i) engine_.RunFrame(frame);
    EXPECT_EQ(hits_, std::vector<std::string>{"Wall"});
    // The hit normally ends the bullet, so the handle is tested before it is destroyed by hand.
    if (bullet) SceneObject::DestroyNow(bullet);
    SceneObject::DestroyNow(wall);
    engine_.RunFrame(frame);
  }
}

TEST_F(ShotTest, ARayDispatchesOnlyTheCollidersItMayHit) {
  struct Case {
    const char* label;
    // The angle runs from the start of the flight, at the origin, to the point hit on the box's
    // near face. With the centre at z 6.04 the face is at 5.54 and atan(10 / 5.54) is about 61
    // degrees; with 6.75 it is 6.25 and 58 degrees. The limit lies between the two.
    Vector3 position;
    const char* tag;
    bool onBullet, hitBefore, destroyWhenHit;
    // Three separate results: a zone can be hit without ending the bullet, as in the last row, and
    // an ally is hit as usual besides losing the level.
    bool dispatched, destroyed, lost;
  };
  // The bullet stands at (10, 0, 20) flying +z after a short stretch, so its ray reaches 100 back
  // to (10, 0, -80); a box's face is 0.5 before its centre.
  const Case cases[] = {
      {"ahead on the ray", {10, 0, 15}, "", false, false, true, true, true, false},
      {"behind the shooter", {10, 0, -10}, "", false, false, true, false, false, false},
      {"61 degrees off the line of fire", {10, 0, 6.04f}, "", false, false, true, false, false, false},
      {"58 degrees off", {10, 0, 6.75f}, "", false, false, true, true, true, false},
      {"an ignored tag", {10, 0, 15}, "Player", false, false, true, false, false, false},
      {"the bullet's own collider", {10, 0, 20}, "", true, false, true, false, false, false},
      {"hit before by this bullet", {10, 0, 15}, "", false, true, true, false, false, false},
      {"an ally: the level is lost, the zone still hit", {10, 0, 15}, "Ally", false, false, true, true, true, true},
      {"a destroyer with DestroyWhenHit off", {10, 0, 15}, "Finish", false, false, false, true, true, false},
      {"a \"Human\" with DestroyWhenHit off", {10, 0, 15}, "Human", false, false, false, true, true, false},
      {"a plain collider with DestroyWhenHit off", {10, 0, 15}, "", false, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    hits_.clear();
    outcomes_.clear();
    AsBullet* bullet = FlyingBullet();
    // Kept because the bullet may be gone after the next frame. The raw pointer is not used beyond
    // that point.
    SceneObject flying = bullet->sceneObject();
    bullet->DestroyWhenHit = c.destroyWhenHit;
    PlaceRunning(*bullet, {10, 0, 20}, 1);
    SceneObject target = c.onBullet ? flying : Box("Target", c.position, {1, 1, 1}, c.tag);
    if (c.onBullet) target.AddComponent<engine::physics::SphereShape>()->setRadius(0.5f);
    DamageManager* damage = BodyZone(target);
    // Checking the collider once marks it as hit by this bullet, so the ray fired below must pass
    // over it.
    if (c.hitBefore) bullet->HittedCheck(target.FindComponent<engine::physics::CollisionShape>());

    // Fired by hand with no frame in between, so the checks that follow see the effect of a single
    // running ray. An ended bullet is flagged at once but its object remains until the frame's
    // end, which is why its fields can still be read.
    EXPECT_EQ(bullet->RayShoot(false), c.dispatched);
    EXPECT_EQ(hits_, c.dispatched ? std::vector<std::string>{target.name()} : std::vector<std::string>{});
    EXPECT_EQ(damage->hp, c.dispatched ? 60 : 100);
    EXPECT_EQ(bullet->destroyed, c.destroyed);
    EXPECT_EQ(bullet->hited, c.dispatched);
    EXPECT_EQ(outcomes_, c.lost ? std::vector<bool>{false} : std::vector<bool>{});
    // A bullet that goes on fires its own ray in this frame, back over the same target. The count
    // of hits must not grow.
    Frames(1);
    EXPECT_EQ(!flying, c.destroyed) << "a bullet that ended is gone by the frame's end";
    EXPECT_EQ(hits_.size(), c.dispatched ? 1u : 0u) << "never twice";
    if (flying) SceneObject::DestroyNow(flying);
    // When the target is the bullet itself, the line above has already destroyed it, so the handle
    // is tested again.
    if (target) SceneObject::DestroyNow(target);
  }
}

TEST_F(ShotTest, OneRayDispatchesEveryColliderOnItNearestFirstAndNoneTwice) {
  std::vector<std::string> heard;
  SceneObject enemy = SceneObject::Create("Enemy");
  auto* damage = enemy.AddComponent<DamageManager>();
  // Enough to outlive three hits of 40, so the enemy is still there when all parts have been
  // dispatched.
  damage->hp = 1000;
  enemy.AddComponent<MessageProbe>()->heard = &heard;
  // Created out of order, so that nearest first cannot come about from the order of creation.
  for (float z : {15.0f, 5.0f, 10.0f}) {
    SceneObject part = Box("Part " + std::to_string(int(z)), {0, 0, z});
    part.transform().SetParent(enemy.transform());
    auto* zone = part.AddComponent<RecordingBody>();
    zone->hits = &hits_;
    zone->damageManage = damage;
  }
  AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
  SceneObject first = bullet->sceneObject();
  // Probes sit on the enemy's root and on the bullet, not on the parts. The shared list shows that
  // each collider sends damage to the root and then a hit to the bullet before the next one is
  // served.
  first.AddComponent<MessageProbe>()->heard = &heard;
  Frames(1);

  // The nearest part already ends the bullet, but the colliders further along the same ray are
  // still served.
  EXPECT_EQ(hits_, (std::vector<std::string>{"Part 5", "Part 10", "Part 15"})) << "all, also after destroyed";
  EXPECT_EQ(damage->hp, 1000 - 3 * 40) << "the messages add no damage of their own";
  EXPECT_EQ(heard, (std::vector<std::string>{"Enemy ApplyDamage 40", "Bullet DoHit", "Enemy ApplyDamage 40", "Bullet DoHit",
                                             "Enemy ApplyDamage 40", "Bullet DoHit"}));
  EXPECT_FALSE(first);

  // With DestroyWhenHit off a collider crossed by several rays is still hit once.
  hits_.clear();
  AsBullet* piercing = Bullet({0, 0, -30}, {0, 0, 1}, 30);
  piercing->DestroyWhenHit = false;
  // From z -30 a first ray of 5 stops far short of the nearest face at z 4.5, so all three parts
  // are left to the running rays. Those reach 100 back, so a part just passed lies on the ray
  // again and again and must be skipped each time.
  piercing->FirstRaylength = 5;
  Frames(100);  // about 0.6 units a step: every running ray reaches 100 back
  EXPECT_EQ(hits_, (std::vector<std::string>{"Part 5", "Part 10", "Part 15"}));
}

TEST_F(ShotTest, DoubleShotZonesEndTheBulletAtHitCountMaxAndPayOncePerZone) {
  std::vector<SceneObject> zones;
  for (float z : {4.0f, 8.0f, 12.0f, 16.0f}) {
    SceneObject zone = Box("Double " + std::to_string(int(z)), {0, 0, z});
    auto* marker = zone.AddComponent<Hit_DoubleShot>();
    marker->DoubleHit = SceneObject::Create("Double effect");
    zones.push_back(zone);
  }
  AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
  bullet->DestroyWhenHit = false;
  // With DestroyWhenHit off the zones themselves do not stop the bullet, so it is this count that
  // ends it, at the zone at z 12.
  bullet->HitCountMax = 3;
  SceneObject first = bullet->sceneObject();
  Frames(1);

  EXPECT_FALSE(first) << "ended at the third double-shot zone";
  EXPECT_FALSE(zones[0].FindComponent<Hit_DoubleShot>()->doublehit) << "one double-shot zone passed: no effect";
  for (std::size_t i = 1; i < zones.size(); ++i) EXPECT_TRUE(zones[i].FindComponent<Hit_DoubleShot>()->doublehit) << i;
  // The first zone pays nothing; the second, third and fourth pay 100 each, which makes 300.
  EXPECT_EQ(Victory().OneShotMoney.Value(), 3 * 100) << "the 4th zone was on the ray that ended it";

  AsBullet* again = Bullet({0, 0, 0}, {0, 0, 1});
  again->DestroyWhenHit = false;
  Frames(1);
  // For this bullet too the nearest zone is the first passed and pays nothing, while the other
  // three are already marked as paid.
  EXPECT_EQ(Victory().OneShotMoney.Value(), 3 * 100) << "once per zone";
}

TEST_F(ShotTest, TheGravityPredictionLocksTheFirstActionZoneOnTheFallingArc) {
  // 400 units ahead the arc has dropped by g t^2 / 2 with t = 400 / 790.
  const float drop = 0.5f * 9.81f * (400.0f / 790) * (400.0f / 790);
  SceneObject straight = Box("Straight", {0, 10, 400});
  Zone(straight);
  SceneObject onArc = Box("OnArc", {0, 10 - drop, 400}, {4, 1, 1});
  Zone(onArc);
  // Twice the distance takes twice the time, and the drop grows with its square: 4 * 1.26, about
  // 5.03, so this box sits at a height of about 4.97.
  SceneObject later = Box("Later", {0, 10 - 4 * drop, 800}, {4, 4, 1});
  Zone(later);
  SceneObject preset = SceneObject::Create("Preset");
  auto* recorder = preset.AddComponent<RecordingPreset>();

  AsBullet* bullet = Bullet({0, 10, 0}, {0, 0, 1}, 790, true);
  bullet->actionPreset = recorder;
  Frames(1);
  // Locking OnArc and not Straight, which stands at the same distance but at the muzzle's height,
  // shows that the search follows the fall. With a preset it stops at the first zone, so Later is
  // not reported.
  EXPECT_EQ(bullet->targetLocked, onArc);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"FirstDetected OnArc"}));

  // Without a preset the whole arc is followed and the last action zone met stays locked.
  AsBullet* alone = Bullet({0, 10, 0}, {0, 0, 1}, 790, true);
  alone->Homing = false;
  Frames(1);
  EXPECT_EQ(alone->targetLocked, later);
}

TEST_F(ShotTest, TheStraightLookAheadReportsEveryActionZoneOnItsRay) {
  Zone(Box("Far", {0, 0, 900}));
  Zone(Box("Near", {0, 0, 300}));
  Zone(Box("Ignored", {0, 0, 600}, {1, 1, 1}, "Player"));
  Zone(Box("NoAction", {0, 0, 700}))->HasAction = false;
  // The look-ahead must reach Far at 900 and end before this box at 2100.
  Zone(Box("Beyond", {0, 0, 2100}));
  auto* recorder = SceneObject::Create("Preset").AddComponent<RecordingPreset>();
  AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
  bullet->actionPreset = recorder;
  Frames(1);
  std::vector<std::string> events = recorder->events;
  // Sorted because the order of reports is not part of the rule; which zones are reported, and how
  // often, is.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"FirstDetected Far", "FirstDetected Near"}));
}

TEST_F(ShotTest, TheZonesDamageKnockArmorOffAndCountHeadShots) {
  engine::LogCapture log;
  SceneObject enemy = SceneObject::Create("Enemy");
  auto* damage = enemy.AddComponent<DamageManager>();
  damage->hp = 1000;
  SceneObject head = Box("Head", {0, 0, 10});
  head.transform().SetParent(enemy.transform());
  auto* headZone = head.AddComponent<Hit_Head>();
  // The suffix of the zone that last did damage ends up in deadsuffix. Head and chest have
  // different values, so the steps can tell which one it was.
  headZone->Suffix = 1;
  headZone->DecayFX = SceneObject::Create("Decay");
  SceneObject helmet = SceneObject::Create("Helmet");
  helmet.transform().SetParent(head.transform());
  auto* helmetBody = helmet.AddComponent<engine::physics::PhysicsBody>();
  // Held still by being kinematic, the helmet stays in place until a hit sets it loose; the checks
  // after the steps look for this flag to change.
  helmetBody->setKinematic(true);
  headZone->helmet = helmet;
  // True while the armor is on. The first hit on the zone clears it and costs no hp, and the next
  // one does damage.
  headZone->bossHitState = true;
  SceneObject chest = Box("Chest", {5, 0, 10});
  chest.transform().SetParent(enemy.transform());
  auto* bodyZone = chest.AddComponent<Hit_Body>();
  bodyZone->Suffix = 2;
  SceneObject plate = SceneObject::Create("Plate");
  plate.transform().SetParent(chest.transform());
  plate.AddComponent<engine::physics::PhysicsBody>()->setKinematic(true);
  bodyZone->body = {plate};
  bodyZone->bossHitState = true;
  SceneObject crate = Box("Crate", {-5, 0, 10});
  // The crate has a damage manager of its own, so a hit on it must leave the enemy's hp alone, and
  // the other way round.
  auto* crateDamage = crate.AddComponent<DamageManager>();
  crate.AddComponent<Hit_Box>();
  SceneObject distance = SceneObject::Create("Distance");
  auto* display = distance.AddComponent<DistanceGUIManager>();
  Frames(1);
  EXPECT_EQ(headZone->damageManage.get(), damage) << "the head takes the first damage manager under its root";
  EXPECT_EQ(bodyZone->damageManage.get(), damage);

  // Each shot starts 10 units in front of its target, on a line of its own, and is over within one
  // frame. Head, chest and crate are 5 units apart sideways, so a shot meets one of them.
  auto shoot = [&](Vector3 at) {
    Bullet(at - Vector3{0, 0, 10}, {0, 0, 1});
    Frames(1);
  };
  struct Step {
    const char* label;
    Vector3 at;
    int hp, crateHp, suffix, headMoney, headShots;
    bool helmetOn, armorOn;
  };
  // The steps build on one another and cannot be reordered: hp goes from 1000 to 880 by 3 * 40 and
  // to 840 by 40, while money and head shot counts keep their sums.
  const Step steps[] = {
      {"the helmet comes off, no damage, still a head shot", {0, 0, 10}, 1000, 100, 0, 100, 1, false, true},
      {"then the head takes three times the damage with its suffix", {0, 0, 10}, 880, 100, 1, 200, 2, false, true},
      {"the armor comes off, no damage", {5, 0, 10}, 880, 100, 1, 200, 2, false, false},
      {"then the body takes the damage with its suffix", {5, 0, 10}, 840, 100, 2, 200, 2, false, false},
      {"the box takes the damage without a suffix", {-5, 0, 10}, 840, 60, 2, 200, 2, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    shoot(s.at);
    EXPECT_EQ(damage->hp, s.hp);
    EXPECT_EQ(crateDamage->hp, s.crateHp);
    EXPECT_EQ(damage->deadsuffix, s.suffix);
    EXPECT_EQ(Victory().HeadMoney.Value(), s.headMoney);
    EXPECT_EQ(PlayerData::SniperHeadShotCount(), s.headShots);
    EXPECT_EQ(PlayerData::DailyHeadShotCount(), s.headShots);
    EXPECT_EQ(headZone->bossHitState, s.helmetOn);
    EXPECT_EQ(bodyZone->bossHitState, s.armorOn);
  }
  EXPECT_FALSE(helmet.transform().parent()) << "knocked off its holder";
  EXPECT_FALSE(helmetBody->isKinematic());
  EXPECT_FALSE(plate.transform().parent());
  // Body and box were shot after the last head shot, so the display must keep the head shot
  // through those hits.
  EXPECT_EQ(display->hitType, DistanceGUIManager::kHeadShot);
  EXPECT_EQ(CountOf(log, "SNİPER HEADSHOT +1"), 2);
  engine_.RunFor(5.1, kFrame);
  EXPECT_FALSE(helmet) << "gone 5 s after it came off";
  EXPECT_FALSE(plate);
}

TEST_F(ShotTest, TheNoMissCountersFollowHowTheBulletEnded) {
  struct Case {
    const char* label;
    bool endsOnHit, isHited, isMissed, isHitPolygon;
    int noMissBefore;  // SniperNoMissMax is 10
    bool dailyTaken;
    // A miss zone costs 500 range coins: 700 becomes 200, and in the last check 300 becomes 0
    // instead of -200.
    int noMiss, daily, rangeCoins;
  };
  const Case cases[] = {
      {"a hit that damaged a body counts", true, true, false, false, 3, false, 4, 4, 700},
      {"a hit on nothing that counts resets", true, false, false, false, 3, false, 0, 0, 700},
      {"... but not a daily count already rewarded", true, false, false, false, 3, true, 0, 3, 700},
      {"a miss zone leaves them and costs range coins", true, false, true, false, 3, false, 3, 3, 200},
      {"a range target leaves them", true, false, true, true, 3, false, 3, 3, 700},
      {"flying out resets", false, false, false, false, 3, false, 0, 0, 700},
      {"flying out keeps a count that reached its target", false, false, false, false, 10, false, 10, 10, 700},
      {"flying out after a miss zone keeps them", false, false, true, false, 3, false, 3, 3, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PlayerData::SetSniperNoMissCount(c.noMissBefore);
    PlayerData::SetDailyNoMissCount(c.noMissBefore);
    // Once the daily reward has been taken the daily count is frozen at 3, while the other count
    // still resets to 0.
    PlayerData::SetDoesDailyNoMissRewardTake(c.dailyTaken);
    TargetsManager::Instance()->caseCoin = 700;
    // Without a wall there is nothing to hit, and the bullet ends when its life runs out.
    SceneObject wall = c.endsOnHit ? Box("Wall", {0, 0, 10}) : SceneObject();
    AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
    SceneObject flying = bullet->sceneObject();
    bullet->isHited = c.isHited;
    // Set before the bullet starts, this flag and the next survive the start and have the same
    // effect as a zone setting them on the hit.
    bullet->isMissed = c.isMissed;
    bullet->isHitPolygon = c.isHitPolygon;
    // Short enough for a bullet that meets nothing to end by itself within the ten frames run
    // below.
    bullet->LifeTime = 0.1f;
    // The start clears isHited; a zone would set it again on the hit.
    if (c.isHited && wall) {
      // Hitting a box that has a damage manager is what makes the shot count. A bare wall also
      // stops the bullet but counts as nothing, so the streak resets.
      wall.AddComponent<Hit_Box>()->damageManage = wall.AddComponent<DamageManager>();
    }
    Frames(10);
    EXPECT_FALSE(flying);
    EXPECT_EQ(PlayerData::SniperNoMissCount(), c.noMiss);
    EXPECT_EQ(PlayerData::DailyNoMissCount(), c.daily);
    EXPECT_EQ(TargetsManager::Instance()->caseCoin, c.rangeCoins);
    // The wall has to go before the next round, or a bullet meant to fly out would hit it.
    if (wall) SceneObject::DestroyNow(wall);
  }
  // The miss penalty never takes the range's coins below 0.
  TargetsManager::Instance()->caseCoin = 300;
  Box("Catcher", {0, 0, 10});
  AsBullet* bullet = Bullet({0, 0, 0}, {0, 0, 1});
  bullet->isMissed = true;
  Frames(1);
  EXPECT_EQ(TargetsManager::Instance()->caseCoin, 0);
}

TEST_F(ShotTest, AnAllyHitLosesTheLevelAndAHitWithNoCurrentLevelLosesNothing) {
  engine::LogCapture log;
  // A streak above 0, so that the reset caused by hitting an ally can be seen.
  PlayerData::SetSniperNoMissCount(5);
  Zone(Box("Friend", {0, 0, 10}, {1, 1, 1}, "Ally"));
  Bullet({0, 0, 0}, {0, 0, 1});
  Frames(1);
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  EXPECT_EQ(hits_, std::vector<std::string>{"Friend"});
  EXPECT_EQ(PlayerData::SniperNoMissCount(), 0);
  EXPECT_EQ(CountOf(log, "Missed Shot"), 1);

  // With the level taken away, a second hit on the same ally must still reach its zone, while the
  // outcomes keep their one loss.
  levels_->CurrentLevel = {};
  Bullet({0, 0, 0}, {0, 0, 1});
  Frames(1);
  EXPECT_EQ(hits_, (std::vector<std::string>{"Friend", "Friend"}));
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
}

TEST_F(ShotTest, HomingSteersToTheLockedTargetAndKeepsItsFlightWithNoGap) {
  AsBullet* bullet = FlyingBullet(10);
  SceneObject target = SceneObject::Create("Target");
  target.transform().setPosition({0, 10, 0});
  bullet->Homing = true;
  bullet->targetLocked = target;
  bullet->targetLockedOffset = {0, 0, 0};
  bullet->transform().setPosition({0, 0, 0});
  // Across the line to the target and at half the launch speed, so that a change of direction and
  // of speed both show.
  bullet->rigidBodyComp->setVelocity({0, 0, 5});
  Frames(1);
  const Vector3 toward = bullet->rigidBodyComp->velocity();
  // The whole speed of 10 now points at the target, straight up, and nothing is left along z. It
  // is the plain launch speed, not the 5 set above.
  EXPECT_NEAR(toward.y, 10, 1e-3f);
  EXPECT_NEAR(toward.z, 0, 1e-3f);

  // This offset puts the aim point exactly on the bullet. The way to it then has length 0 and
  // gives no direction, and dividing by that length would yield NaN, so the bullet must keep its
  // flight.
  bullet->targetLockedOffset = bullet->transform().position() - target.transform().position();
  bullet->rigidBodyComp->setVelocity({0, 0, 5});
  Frames(1);
  EXPECT_NEAR(bullet->rigidBodyComp->velocity().z, 5, 1e-3f) << "on the aim point the flight stays";
  EXPECT_FALSE(std::isnan(bullet->transform().forward().x));
}

}  // namespace
