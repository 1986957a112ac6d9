#pragma once
// The hit zones of an enemy and of plain surfaces. Each applies damage n = DamageMult × the
// bullet's Damage (truncated) through the enemy's DamageManager, at the distance from the bullet's
// shooting point to the hit, then plays its sound and gives the base reaction (AsBulletHiter.h).
//   - Hit_Head: a helmet still on (bossHitState) is knocked off instead of any damage; a head
//     shot is counted either way (the head money +100, the player's head-shot counters, the
//     bullet's isHited). Damage goes with the zone's Suffix.
//   - Hit_Body: armor still on is knocked off piece by piece instead; else damage with Suffix.
//   - Hit_Box: damage without a suffix.
//   - Hit_Normal: the base reaction only.
// A zone without a damage manager takes it when it starts: the head the first one in its root's
// hierarchy, the body and the box the one on the root itself. Main thread only.

#include <vector>

#include "game/gameplay/damage/DamageManager.h"
#include "game/gameplay/shot/AsBulletHiter.h"

class Hit_Head : public AsBulletHiter {
 public:
  static constexpr int kHeadMoney = 100;
  static constexpr float kHelmetPush = 5;
  static constexpr double kKnockedOffSeconds = 5;
  static constexpr const char* kHeadShotLog = "SNİPER HEADSHOT +1";

  static void DeclareFields(engine::FieldList<Hit_Head>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  float DamageMult = 3;
  engine::Ref<DamageManager> damageManage;
  // A helmet is still on.
  bool bossHitState = false;
  engine::SceneObject helmet;

 protected:
  void OnStart() override;
};

class Hit_Body : public AsBulletHiter {
 public:
  static constexpr float kArmorPush = 7;
  static constexpr double kKnockedOffSeconds = 5;

  static void DeclareFields(engine::FieldList<Hit_Body>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  float DamageMult = 1;
  engine::Ref<DamageManager> damageManage;
  // Armor is still on.
  bool bossHitState = false;
  std::vector<engine::SceneObject> body;

 protected:
  void OnStart() override;
};

class Hit_Box : public AsBulletHiter {
 public:
  static void DeclareFields(engine::FieldList<Hit_Box>& fields);

  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  float DamageMult = 1;
  engine::Ref<DamageManager> damageManage;

 protected:
  void OnStart() override;
};

class Hit_Normal : public AsBulletHiter {
 public:
  static void DeclareFields(engine::FieldList<Hit_Normal>& fields) { fields.Base<AsBulletHiter>(); }
};
