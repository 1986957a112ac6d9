#pragma once
// EnemyAdvanced: an enemy's behaviour. Made by a spawner (EnemySpawner), it stands or patrols the
// spawner's walk points until the player fires while it listens to the rifle holder's ShootAction;
// then it runs to one of the spawner's flee points and fires from there, or, without flee points,
// stops where it is and fires. Its shots are EnemyBullet objects from the object pool.
//
// Each frame, the first case that applies (animation slots: animString / animString2 index):
//   fleeing    alerted, with flee points: speed 4, a new flee point drawn while it moves (slot 0);
//              on arrival the shooting stance (slot 1), frozen, the player acquired after 0.5 s,
//              then a shot every ShootRate seconds
//   attacking  a target, or alerted: a shot every ShootRate seconds, 5 units to the player's +x
//              when it fires from a muzzle point
//   idle       with flee and walk points a flee point is sent at once; without walk points it
//              stands facing the player (slot 4) and the frame ends there; else it patrols (a new
//              walk point every 5 s, slot 2 on the way, slot 3 on arrival)
// then it turns towards lookDir (350 degrees per second) and sends its agent to movePosition.
//
//   enemy->GunActionChange();   // listen to the player's shots (once more each time the scope opens)
//
// Every GunActionChange is one alert to come: a shot raises as many alerts as it has connections,
// each dropping its own. A destroyed enemy hears nothing. An enemy with no agent steers nothing and
// counts as arrived. Slots missing from a short animation list play nothing (the start says so
// with an Error). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/characters/AnimationController.h"
#include "game/gameplay/enemies/EnemySpawner.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Sound.h"
#include "platform/base/Math.h"
#include "platform/base/Signal.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/render/Particles.h"

class EnemyAdvanced : public engine::Component {
 public:
  // Animation slots of animString and animString2.
  enum Slot { kFleeSlot = 0, kAlertSlot = 1, kWalkSlot = 2, kArrivedSlot = 3, kStandSlot = 4, kSlotCount = 5 };
  static constexpr const char* kPlayerTag = "Player";
  static constexpr float kFleeSpeed = 4;
  static constexpr double kAcquireSeconds = 0.5;
  static constexpr float kThinkSeconds = 5;
  static constexpr float kTurnDegreesPerSecond = 350;
  static constexpr double kBulletSeconds = 2;
  static constexpr float kMuzzleFlashScale = 0.3f;
  static constexpr float kSideAim = 5;  // world +x, for an attacking shot from a muzzle point

  static void DeclareFields(engine::FieldList<EnemyAdvanced>& fields);
  static void DeclareMessages(engine::MessageList& messages) { messages.Add("OnHit", &EnemyAdvanced::OnHit); }

  // One more connection to the player rig's rifle holder (the scope object's GunHanddle).
  void GunActionChange();
  // The player fired: the alert (see the header comment). Drops no connection itself.
  void OnShoot();
  // One bullet from `position` along `direction`, when there is a target with a player rig, this
  // component is enabled and reloadBool is set; back to the pool 2 s later.
  void ShootTarget(engine::Vector3 position, engine::Vector3 direction);
  void AnimReload(float value) { reloadBool = value != 0; }
  // The animator's trigger "Dead".
  void OnDeath();
  void OnHit() {}
  // Target = the last object of TargetTag's collectors within DetectDistance (any, with Rush).
  void FindTarget();
  // When the scene has aim constraints: the scope object becomes their first source and the
  // enemy's rig is built again with its animator off.
  void RigReCreate();

  engine::Ref<EnemySpawner> enemySpawner;
  engine::Ref<engine::nav::NavigationAgent> NavAgent;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<Controller::AnimationController> animController;
  std::vector<std::string> animString;
  std::vector<std::string> animString2;
  // The alert animation last chosen ("EnemyLookAround", ...); empty before any.
  std::string currentAnim;
  engine::Ref<engine::render::ParticleEffect> oneShotMuzzleFX;
  engine::Transform MuzzlePoint;
  std::shared_ptr<engine::audio::SoundClip> SoundShoot;
  engine::Ref<engine::audio::SoundSource> Audio;
  std::vector<float> shootRateRandom;
  float ShootRate = 1;
  float ShootForce = 3000;
  float ShootSpread = 10;
  bool shoot = true;
  float shootStartTime = 0;
  bool reloadBool = true;
  engine::SceneObject Target;
  engine::Vector3 lookDir;
  bool isLook = false;
  bool onShoot = false;
  engine::Vector3 targetPosition;
  engine::Vector3 movePosition;
  int previousPosId = 0;
  float timethink = 0;
  engine::SceneObject bullet;
  bool IsArmorEnemy = false;
  std::vector<std::string> TargetTag{kPlayerTag};
  float DetectDistance = 30;
  bool Rush = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroyed() override;

 private:
  // Each frame's case (see the header comment).
  void Flee(const std::vector<engine::Transform>& fleePoints);
  // false: the standing case, which ends the frame.
  bool Idle(const std::vector<engine::Transform>& fleePoints, const std::vector<engine::Transform>& walkPoints);
  void Turn();
  // Algorithm of a shot at the target; `sideAim` adds kSideAim on world x.
  void Fire(bool sideAim);
  void PlaySlot(int slot);
  // An index of `points`, drawn again once when it repeats previousPosId.
  int DrawPoint(std::size_t count);
  engine::Vector3 FleePoint(const std::vector<engine::Transform>& fleePoints);
  bool Arrived() const;
  // Stops the agent, takes the shooting stance and freezes it.
  void TakeStance();
  engine::Routine AcquireTarget();
  engine::Routine ReturnBullet(engine::SceneObject shot);

  std::uint64_t nextListener_ = 0;
  std::map<std::uint64_t, engine::ScopedConnection> listening_;  // one per GunActionChange
};
