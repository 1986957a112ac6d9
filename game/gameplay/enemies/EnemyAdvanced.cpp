/*
 * Runs an enemy that stands or patrols until it hears the player's shot, then flees or takes a
 * stance and fires back. GunActionChange waits for the shot, and OnShoot either sets onShoot,
 * which makes OnUpdate choose Flee, or takes the stance at once; AcquireTarget finds the player
 * after a delay. From then on OnUpdate fires every ShootRate seconds through Fire and ShootTarget,
 * and ReturnBullet hands the pooled bullets back. The movement steps share targetPosition, the
 * point chosen, and movePosition, where the agent is sent at the end of the frame.
 */
#include "game/gameplay/enemies/EnemyAdvanced.h"

#include <cmath>
#include <string>

#include "game/foundation/ObjectPoolExtensions.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/enemies/AIManager.h"
#include "game/gameplay/kit/PitchFollow.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "platform/anim/BoneAim.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsBody.h"

namespace {

float SecondsNow() { return float(engine::Time::time()); }

// The heading of a direction about the vertical axis, in degrees (0 along +z, 90 along +x).
float Heading(engine::Vector3 direction) { return std::atan2(direction.x, direction.z) * 57.29578f; }

// The signed difference of two headings, in (-180, 180].
float HeadingDifference(float from, float to) {
  // The remainder keeps its sign and stays within 360 either way, so one correction is enough:
  // from 170 to -170 gives -340, then 20.
  float difference = std::fmod(to - from, 360.0f);
  if (difference > 180) difference -= 360;
  if (difference <= -180) difference += 360;
  return difference;
}

// Looked up at each call and not kept, so a missing rig or weapon object simply gives none.
GunHanddle* ScopeGunHolder() {
  Controller::PlayerController* rig = Controller::PlayerController::player.get();
  return rig && rig->fpsModObject ? rig->fpsModObject.FindComponent<GunHanddle>() : nullptr;
}

}  // namespace

void EnemyAdvanced::OnCreate() {
  // The flash stays stopped and inactive until AcquireTarget plays it.
  if (engine::render::ParticleEffect* flash = oneShotMuzzleFX.get()) {
    flash->Stop();
    flash->sceneObject().SetActive(false);
  }
  if (!animController) animController = FindComponent<Controller::AnimationController>();
}

void EnemyAdvanced::OnStart() {
  if (shootRateRandom.size() >= 2) {
    const float drawn = engine::RandomNumbers::Get().FloatBetween(shootRateRandom[0], shootRateRandom[1]);
    // Rounded to hundredths: a draw of 1.234 becomes 1.23.
    ShootRate = float(std::nearbyint(double(drawn) * 100.0) / 100.0);  // the default rounding: ties to even
  } else {
    engine::Log::Error({}, "[EnemyAdvanced] " + name() + ": shootRateRandom needs two values; ShootRate stays " +
                               std::to_string(ShootRate));
  }
  if (animString.size() < kSlotCount || animString2.size() < kSlotCount) {
    engine::Log::Error({}, "[EnemyAdvanced] " + name() + ": animString and animString2 need five names each; the " +
                               "missing slots play nothing");
  }
  enemySpawner = sceneObject().FindComponentInParent<EnemySpawner>();
  NavAgent = FindComponent<engine::nav::NavigationAgent>();
  Audio = FindComponent<engine::audio::SoundSource>();
  if (engine::audio::SoundSource* source = Audio.get()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Register(source);
  }
  reloadBool = true;
  if (!animator) animator = FindComponent<engine::anim::Animator>();
  if (engine::anim::Animator* own = animator.get()) {
    // The handler holds this and sits in the animator, so it is tied to the component's lifetime.
    own->SetEventHandler("AnimReload", lifetime().Guard([this](const engine::anim::AnimationEvent& event) {
      AnimReload(event.floatParameter);
    }));
  }
  previousPosId = 0;
  const EnemySpawner* spawner = enemySpawner.get();
  // With walk points Idle picks the animation from the agent's movement; without them the standing
  // one starts here.
  if (!spawner || spawner->enemyWalkPoints.empty()) PlaySlot(kStandSlot);
}

void EnemyAdvanced::OnDestroyed() {
  // Dropping the connections first keeps a later shot from calling into a destroyed enemy.
  listening_.clear();
  if (bullet) Utilities::ObjectPoolExtensions::Recycle(bullet);
  if (engine::audio::SoundSource* source = Audio.get()) {
    if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->Unregister(source);
  }
}

// Arms the enemy for one shot. Each call adds a connection under a key of its own, so two calls
// before a shot make OnShoot run twice; after the shot it has to be called again.
void EnemyAdvanced::GunActionChange() {
  GunHanddle* holder = ScopeGunHolder();
  if (!holder) return;
  // Drawn before connecting, because the callback needs the key to find its own entry.
  const std::uint64_t key = nextListener_++;
  listening_.emplace(key, holder->ShootAction().Connect([this, key] {
    listening_.erase(key);  // this alert's own connection: the others still hear this shot
    OnShoot();
  }));
}

void EnemyAdvanced::OnShoot() {
  // A disabled enemy ignores the shot, yet its alert is already used up.
  if (!enabled()) return;
  const EnemySpawner* spawner = enemySpawner.get();
  // With somewhere to flee, only the flag is set: the stance and the search for the target wait
  // until Flee finds the enemy arrived.
  if (spawner && !spawner->enemyFleePoints.empty()) {
    onShoot = true;
    return;
  }
  TakeStance();
  if (animString.size() > std::size_t(kAlertSlot)) currentAnim = animString[kAlertSlot];
  if (shoot) StartRoutine(AcquireTarget());
}

// Halts the agent and plays the alert pose; it also drops animAll, which would otherwise make Idle
// head for targetPosition. Nothing here lets the agent go again.
void EnemyAdvanced::TakeStance() {
  if (engine::nav::NavigationAgent* agent = NavAgent.get()) agent->setStopped(true);
  PlaySlot(kAlertSlot);
  if (Controller::AnimationController* controller = animController.get()) controller->animAll.reset();
}

engine::Routine EnemyAdvanced::AcquireTarget() {
  co_await engine::WaitGameSeconds(kAcquireSeconds);
  // Searched after the wait, so a player who vanished meanwhile is not targeted.
  Target = engine::SceneObject::FindByTag(kPlayerTag);
  if (!Target) {
    isLook = false;
    co_return;
  }
  // Taken once: Turn faces where the player stood at this moment, while Fire aims at the target's
  // current position.
  lookDir = Target.transform().position() - transform().position();
  isLook = true;
  // The flash plays once per acquisition, not with each bullet.
  if (engine::render::ParticleEffect* flash = oneShotMuzzleFX.get()) {
    flash->transform().setLocalScale(engine::Vector3::one() * kMuzzleFlashScale);
    flash->sceneObject().SetActive(true);
    flash->Play();
  }
}

void EnemyAdvanced::OnUpdate() {
  // Stands in for both lists when there is no spawner, so the references below can bind without
  // copying.
  static const std::vector<engine::Transform> kNone;
  const EnemySpawner* spawner = enemySpawner.get();
  const std::vector<engine::Transform>& fleePoints = spawner ? spawner->enemyFleePoints : kNone;
  const std::vector<engine::Transform>& walkPoints = spawner ? spawner->enemyWalkPoints : kNone;

  // Fleeing comes before the target check, since Flee does its own firing once the enemy has
  // arrived.
  if (onShoot && !fleePoints.empty()) {
    Flee(fleePoints);
  } else if (Target || onShoot) {
    if (SecondsNow() - shootStartTime > ShootRate) Fire(bool(MuzzlePoint));
  } else if (!Idle(fleePoints, walkPoints)) {
    // Without walk points Idle has already set the rotation and the destination; going on would
    // send the agent to movePosition instead.
    return;
  }
  Turn();
  engine::nav::NavigationAgent* agent = NavAgent.get();
  if (agent && agent->isOnNavMesh()) agent->SetDestination(movePosition);
}

// An enemy without an agent counts as arrived, so it takes its stance where it is. The comparison
// is strict: a remaining distance equal to the stopping distance is still under way.
bool EnemyAdvanced::Arrived() const {
  const engine::nav::NavigationAgent* agent = NavAgent.get();
  return !agent || agent->remainingDistance() < agent->stoppingDistance();
}

void EnemyAdvanced::Flee(const std::vector<engine::Transform>& fleePoints) {
  engine::nav::NavigationAgent* agent = NavAgent.get();
  if (agent) agent->setSpeed(kFleeSpeed);
  if (Arrived()) {
    // Its own position as the goal, so that the SetDestination at the end of OnUpdate does not
    // pull it onward.
    movePosition = transform().position();
    Controller::AnimationController* controller = animController.get();
    const std::string state = controller ? controller->currentState : std::string();
    if (currentAnim != state) {  // the first frame there
      TakeStance();
      // Read again because TakeStance may have changed the state. With the old value the next
      // frame would see a difference and start another AcquireTarget.
      currentAnim = controller ? controller->currentState : std::string();
      if (shoot) StartRoutine(AcquireTarget());
    }
    if (Target && SecondsNow() - shootStartTime > ShootRate) Fire(false);
    return;
  }
  if (!agent || !agent->hasPath() || agent->velocity().sqrMagnitude() > 0.1f) {
    targetPosition = FleePoint(fleePoints);
    PlaySlot(kFleeSlot);
    movePosition = targetPosition;
  }
}

// Returns whether OnUpdate should go on to turning and sending the agent. Without walk points the
// enemy stands facing the player and the answer is false; with them it patrols and the answer is
// true.
bool EnemyAdvanced::Idle(const std::vector<engine::Transform>& fleePoints,
                         const std::vector<engine::Transform>& walkPoints) {
  engine::nav::NavigationAgent* agent = NavAgent.get();
  auto sendToFleePoint = [&] {
    const int index = engine::RandomNumbers::Get().IntBetween(0, int(fleePoints.size()));
    targetPosition = fleePoints[std::size_t(index)].position();
    if (agent && agent->isOnNavMesh()) agent->SetDestination(targetPosition);
  };
  if (!fleePoints.empty() && !walkPoints.empty()) sendToFleePoint();
  if (walkPoints.empty()) {
    if (engine::SceneObject player = engine::SceneObject::FindByTag(kPlayerTag)) {
      engine::Vector3 toPlayer = player.transform().position() - transform().position();
      // Flattened so the body stays upright; a player straight above or below leaves nothing to
      // look along.
      toPlayer.y = 0;
      if (toPlayer.sqrMagnitude() > 0) transform().setRotation(engine::Quaternion::LookRotation(toPlayer));
    }
    PlaySlot(kStandSlot);
    // Speed 0 holds the enemy in place even though it may be given a path to a flee point below.
    // Flee raises the speed later.
    if (agent) agent->setSpeed(0);
    if (!fleePoints.empty()) sendToFleePoint();
    return false;
  }
  if (agent) {
    // A new walk point is drawn when the timer runs out, whether or not the last one was reached.
    if (timethink <= 0) {
      agent->ClearPath();
      const int index = DrawPoint(walkPoints.size());
      targetPosition = walkPoints[std::size_t(index)].position();
      previousPosId = index;
      timethink = kThinkSeconds;
    } else {
      timethink -= float(engine::Time::deltaTime());
    }
    // While the path is still being worked out, the remaining distance says nothing about the new
    // point.
    if (!agent->pathPending()) {
      const float remaining = agent->remainingDistance();
      const float stopping = agent->stoppingDistance();
      // Still far off and moving, or without a path: walk on. Within the stopping distance: stay
      // put. An agent far off that has a path but no speed matches neither case and keeps its pose
      // and goal.
      if (remaining > stopping && (!agent->hasPath() || agent->velocity().sqrMagnitude() > 0)) {
        PlaySlot(kWalkSlot);
        movePosition = targetPosition;
      } else if (remaining <= stopping) {
        movePosition = transform().position();
        PlaySlot(kArrivedSlot);
      }
    }
  }
  const Controller::AnimationController* controller = animController.get();
  // Comes last so that it overrides the arrival above: while animAll is set, the goal stays the
  // chosen point.
  if (controller && controller->animAll) movePosition = targetPosition;
  if (engine::anim::Animator* own = animator.get()) own->SetInteger("State", 0);
  return true;
}

// Turns towards lookDir by at most one step a frame and clears isLook when less than 0.1 degrees
// remain. With a step of 3, a difference of -50 turns by -3, while a difference of 2 is taken
// whole and ends the turn.
void EnemyAdvanced::Turn() {
  if (!isLook) return;
  const float current = Heading(transform().forward());
  const float difference = HeadingDifference(current, Heading(lookDir));
  const float step = kTurnDegreesPerSecond * float(engine::Time::deltaTime());
  const float turn = std::fabs(difference) <= step ? difference : std::copysign(step, difference);
  // Multiplied from the left, the turn is about the world's vertical axis, whatever the body's
  // tilt.
  transform().setRotation(engine::Quaternion::AngleAxis(turn, engine::Vector3::up()) * transform().rotation());
  if (std::fabs(difference - turn) < 0.1f) isLook = false;
}

void EnemyAdvanced::Fire(bool sideAim) {
  // One draw serves all three axes, so shots scatter along a single diagonal through the aim
  // point, which is also lowered by one unit.
  const float spread = engine::RandomNumbers::Get().FloatBetween(-ShootSpread, ShootSpread);
  const engine::Vector3 origin = MuzzlePoint ? MuzzlePoint.position() : transform().position();
  engine::Vector3 aim = Target ? Target.transform().position() : engine::Vector3::zero();
  aim += engine::Vector3(spread, spread, spread) - engine::Vector3(0, 1, 0);
  // The shift runs along the world's x axis, not the enemy's own side.
  if (sideAim) aim += engine::Vector3(kSideAim, 0, 0);
  const engine::Vector3 toAim = aim - origin;
  const float length = toAim.magnitude();
  // An aim point on the muzzle itself has no direction; zero is passed, and the bullet then keeps
  // its spawn rotation and gets no speed.
  ShootTarget(origin, length > 0.00001f ? toAim / length : engine::Vector3::zero());
  // Set even when ShootTarget declines, for instance while reloadBool is false, so the next try
  // also waits the full ShootRate.
  shootStartTime = SecondsNow();
}

void EnemyAdvanced::ShootTarget(engine::Vector3 position, engine::Vector3 direction) {
  if (!Target || !enabled() || !reloadBool) return;
  // The bullet to spawn is named by the target's own PlayerController, so a target without one is
  // not shot at.
  const auto* rig = Target.FindComponent<Controller::PlayerController>();
  if (!rig) return;
  engine::SceneObject shot = Utilities::ObjectPoolExtensions::Spawn(rig->enemyBullet, position, transform().rotation());
  if (!shot) return;
  if (direction.sqrMagnitude() > 0) shot.transform().setRotation(engine::Quaternion::LookRotation(direction));
  // Assigned, not added, so a reused bullet keeps no speed from its previous flight.
  if (auto* body = shot.FindComponent<engine::physics::PhysicsBody>()) body->setVelocity(direction * ShootForce);
  bullet = shot;
  // The routine gets this shot as its own argument, because bullet holds only the latest and may
  // be replaced before the wait ends.
  StartRoutine(ReturnBullet(shot));
  if (engine::audio::SoundSource* source = Audio.get(); source && SoundShoot) source->PlayOnce(SoundShoot);
}

engine::Routine EnemyAdvanced::ReturnBullet(engine::SceneObject shot) {
  co_await engine::WaitGameSeconds(kBulletSeconds);
  // An inactive bullet must not be recycled a second time.
  if (!shot || !shot.activeSelf()) co_return;  // it hit the player and is gone
  Utilities::ObjectPoolExtensions::Recycle(shot);
  // Back in the pool it is no longer this enemy's: another may fire it before this one dies.
  if (bullet == shot) bullet = {};
}

// Plays the pair of names at the same index of both lists, so both must reach the slot; a shorter
// list makes the call do nothing.
void EnemyAdvanced::PlaySlot(int slot) {
  Controller::AnimationController* controller = animController.get();
  if (!controller || std::size_t(slot) >= animString.size() || std::size_t(slot) >= animString2.size()) return;
  controller->ChangeAnimStateStringRandom(animString[std::size_t(slot)], animString2[std::size_t(slot)]);
}

// Draws an index below count and redraws once if it repeats the last one. The second draw stands,
// so a repeat is still possible, and certain with a single point. Callers make sure the list is
// not empty.
int EnemyAdvanced::DrawPoint(std::size_t count) {
  int index = engine::RandomNumbers::Get().IntBetween(0, int(count));
  if (index == previousPosId) index = engine::RandomNumbers::Get().IntBetween(0, int(count));
  return index;
}

engine::Vector3 EnemyAdvanced::FleePoint(const std::vector<engine::Transform>& fleePoints) {
  const int index = DrawPoint(fleePoints.size());
  // Patrolling uses the same field, so the first flee draw avoids the index of the last walk point
  // although the lists differ.
  previousPosId = index;
  return fleePoints[std::size_t(index)].position();
}

void EnemyAdvanced::OnDeath() {
  if (engine::anim::Animator* own = animator.get()) own->SetTrigger("Dead");
}

void EnemyAdvanced::FindTarget() {
  AIManager* finder = AIManager::TargetFinder.get();
  if (!finder) return;
  for (const std::string& tag : TargetTag) {
    const TargetCollector* collector = finder->FindTargetTag(tag);
    // The first question about a tag answers none and ends the search here. With two tags the
    // first call only introduces one, the second the other, and the third searches both.
    if (!collector) return;
    for (engine::SceneObject candidate : collector->Targets) {
      if (!candidate) continue;
      if (Rush || engine::Vector3::Distance(candidate.transform().position(), transform().position()) < DetectDistance) {
        // The loops go on after a match, so the last fitting candidate wins, not the nearest. Rush
        // skips the distance test.
        Target = candidate;
      }
    }
  }
}

void EnemyAdvanced::RigReCreate() {
  // Covers every bone aim in the engine, not just this enemy's own.
  const std::vector<engine::anim::BoneAim*> aims = engine::Engine::Get().FindAllOfType<engine::anim::BoneAim>();
  if (aims.empty()) return;
  if (const Controller::PlayerController* rig = Controller::PlayerController::player.get(); rig && rig->fpsModObject) {
    const engine::Transform scope = rig->fpsModObject.transform();
    for (engine::anim::BoneAim* aim : aims) {
      // An aim without sources gets the scope at weight 1; otherwise only the first source's
      // transform is swapped and its weight stays.
      if (aim->sources.empty()) {
        aim->sources.push_back({scope, 1});
      } else {
        aim->sources.front().transform = scope;
      }
    }
  }
  engine::anim::Animator* own = animator.get();
  // The animator is off while the rig is built, so the two do not work on the pose at once. It is
  // switched on afterwards even if it was off before.
  if (own) own->setEnabled(false);
  if (auto* poseRig = FindComponent<engine::anim::PoseRig>()) poseRig->Build();
  if (own) own->setEnabled(true);
}

void EnemyAdvanced::DeclareFields(engine::FieldList<EnemyAdvanced>& fields) {
  fields.Add("enemySpawner", &EnemyAdvanced::enemySpawner)
      .Add("NavAgent", &EnemyAdvanced::NavAgent)
      .Add("animator", &EnemyAdvanced::animator)
      .Add("animController", &EnemyAdvanced::animController)
      .Add("animString", &EnemyAdvanced::animString)
      .Add("animString2", &EnemyAdvanced::animString2)
      .Add("currentAnim", &EnemyAdvanced::currentAnim)
      .Add("oneShotMuzzleFX", &EnemyAdvanced::oneShotMuzzleFX)
      .Add("MuzzlePoint", &EnemyAdvanced::MuzzlePoint)
      .Add("Audio", &EnemyAdvanced::Audio)
      .Add("shootRateRandom", &EnemyAdvanced::shootRateRandom)
      .Add("ShootRate", &EnemyAdvanced::ShootRate)
      .Add("ShootForce", &EnemyAdvanced::ShootForce)
      .Add("ShootSpread", &EnemyAdvanced::ShootSpread)
      .Add("shoot", &EnemyAdvanced::shoot)
      .Add("shootStartTime", &EnemyAdvanced::shootStartTime)
      .Add("reloadBool", &EnemyAdvanced::reloadBool)
      .Add("Target", &EnemyAdvanced::Target)
      .Add("lookDir", &EnemyAdvanced::lookDir)
      .Add("isLook", &EnemyAdvanced::isLook)
      .Add("onShoot", &EnemyAdvanced::onShoot)
      .Add("targetPosition", &EnemyAdvanced::targetPosition)
      .Add("movePosition", &EnemyAdvanced::movePosition)
      .Add("previousPosId", &EnemyAdvanced::previousPosId)
      .Add("timethink", &EnemyAdvanced::timethink)
      .Add("bullet", &EnemyAdvanced::bullet)
      .Add("IsArmorEnemy", &EnemyAdvanced::IsArmorEnemy)
      .Add("TargetTag", &EnemyAdvanced::TargetTag)
      .Add("DetectDistance", &EnemyAdvanced::DetectDistance)
      .Add("Rush", &EnemyAdvanced::Rush);
  // The clip is not held as an asset reference, so this field needs its own conversion in both
  // directions.
  fields.Add(
      "SoundShoot", [](const EnemyAdvanced& enemy) { return kit::ClipRef(enemy.SoundShoot); },
      [](EnemyAdvanced& enemy, engine::AssetRef<engine::audio::SoundClip> ref) { enemy.SoundShoot = ref.get(); });
}
