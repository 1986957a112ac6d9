/*
 * Takes damage off a body and swaps it for a dead one at a fixed step. ApplyDamage only records
 * the hit and lowers the hit points; OnFixedStep sees that they ran out and calls Dead, which
 * works from the recorded velocity, hit object and distance. Dead copies the pose to the spawned
 * body, counts the kill, retires the living object and reports it to the enemy manager.
 */
#include "game/gameplay/damage/DamageManager.h"

#include "game/gameplay/tutorial/SniperTutorialBehaviour.h"

#include "game/foundation/PlayerData.h"
#include "game/gameplay/camera/AsActionCamera.h"
#include "game/gameplay/damage/DeadReplace.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/enemies/EnemyAdvanced.h"
#include "game/gameplay/enemies/EnemyController.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/zones/FallingObstacles.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Messages.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/PhysicsBody.h"

void DamageManager::DeclareFields(engine::FieldList<DamageManager>& fields) {
  fields.Add("deadbody", &DamageManager::deadbody)
      .Add("DeadBodyLifeTime", &DamageManager::DeadBodyLifeTime)
      .Add("hp", &DamageManager::hp)
      .Add("IsPlayer", &DamageManager::IsPlayer);
}

bool DamageManager::AnyDying() {
  for (const DamageManager* body : engine::FindAllOfType<DamageManager>()) {
    // A body that went through Dead keeps its spent hit points until it is destroyed, so dead_ is
    // what tells it from one that has yet to die.
    if (body->hp <= 0 && !body->dead_ && !body->IsPlayer && !body->sceneObject().CompareTag(kTargetTag)) return true;
  }
  return false;
}

bool DamageManager::ApplyDamage(int damage, engine::Vector3 velocity, engine::SceneObject hit, float distance) {
  // Later hits on a finished body return here, so the velocity, hit object and distance of the
  // killing hit are not overwritten before Dead uses them.
  if (hp <= 0) {
    if (auto* obstacle = FindComponent<Miscellaneous::FallingObstacles>()) obstacle->TakeDamage();
    return true;
  }
  hitvelocity = velocity;
  hitobject = hit;
  engine::SendToObject(sceneObject(), kHitMessage, {}, engine::Receivers::Optional);
  distancedamage = distance;
  // A hit of 40 on 30 hit points leaves -10 and returns true; the death itself waits for
  // OnFixedStep.
  hp -= damage;
  return hp <= 0;
}

bool DamageManager::ApplyDamage(int damage, engine::Vector3 velocity, engine::SceneObject hit, float distance,
                                int suffix) {
  // Guarded like the other hit data: a hit after the killing one must not change the suffix that
  // OnFixedStep passes to Dead.
  if (hp > 0) deadsuffix = suffix;
  return ApplyDamage(damage, velocity, hit, distance);
}

void DamageManager::OnFixedStep() {
  if (hp <= 0 && !sceneObject().CompareTag(kTargetTag)) Dead(deadsuffix);
}

void DamageManager::Dead(int suffix) {
  if (IsPlayer) return;
  dead_ = true;
  engine::Transform self = transform();
  // Without a dead body to spawn, the sniper dead count stays as it is, but the rest of the death
  // still runs.
  if (!deadbody.empty()) {
    const int pick = engine::RandomNumbers::Get().IntBetween(0, int(deadbody.size()));
    Controller::EnemyController* root = Controller::EnemyController::enemy();
    engine::Transform rootTransform = root ? root->transform() : engine::Transform();
    engine::SceneObject body = engine::Instantiate(deadbody[pick], self.position(), self.rotation(), rootTransform);
    body.AddComponent<Controls::DeadReplace>();
    // Has to run while the living object still exists, since it reads that object's pose and moves
    // its effect children over.
    CopyTransformsRecurse(self, body);
    body.transform().SetParent(rootTransform, true);
    engine::SceneObject::Destroy(body, DeadBodyLifeTime);
    Models::PlayerData::SetSniperDeadCount(Models::PlayerData::SniperDeadCount() + 1);
  }
  AfterDead(suffix);
  if (UIModule* screens = UIModule::Instance()) {
    if (auto* victory = screens->Get<ViewModels::VictoryViewModel>(); victory && victory->Model) {
      victory->Model->TotalKill.Value(victory->Model->TotalKill.Value() + 1);
    }
  }
  engine::SceneObject object = sceneObject();
  object.SetActive(false);
  // The delay keeps the object in existence for the RemoveEnemy call below.
  engine::SceneObject::Destroy(object, kRemoveDelaySeconds);
  // Only a death that takes the last enemy off the list ends the wave: a barrel or a prop that
  // goes while the list is empty must not close the next wave or win the level. Any enemy's
  // death ends the first level's tutorial.
  if (EnemyManager* enemies = EnemyManager::Instance()) {
    if (!enemies->RemoveEnemy(object)) return;
    if (SniperTutorialBehaviour* tutorial = SniperTutorialBehaviour::sniperTutorial()) tutorial->tutorialCompleted = true;
    if (enemies->enemyList.empty()) enemies->EnemyDead();
  }
}

void DamageManager::AfterDead(int /*suffix*/) {
  if (DistanceGUIManager* distance = DistanceGUIManager::distanceGUI()) distance->AddScore(0, distancedamage);
}

void DamageManager::CopyTransformsRecurse(engine::Transform src, engine::SceneObject dst) {
  engine::Transform target = dst.transform();
  const auto* brain = FindComponent<EnemyAdvanced>();
  // The animation is looked up on this component's own object at each level of the recursion, so
  // one answer holds for the whole hierarchy. In any other animation the dead body's parts keep
  // the pose they were spawned with.
  if (brain && brain->currentAnim == kLookAroundAnimation) {
    target.setRotation(src.rotation());
    target.setPosition(src.position());
  }
  // The children are listed before the loop because SetParent below can add effects to target, and
  // those must not be visited as body parts.
  std::vector<engine::Transform> children;
  for (int i = 0, n = target.childCount(); i < n; ++i) children.push_back(target.GetChild(i));
  for (engine::Transform child : children) {
    engine::Transform match;
    engine::Transform effects;
    for (int i = 0, n = src.childCount(); i < n; ++i) {
      engine::Transform candidate = src.GetChild(i);
      const std::string& name = candidate.sceneObject().name();
      if (!match && name == child.sceneObject().name()) match = candidate;
      if (!effects && name == kEffectsChild) effects = candidate;
    }
    // A part with no namesake in the living body ends the descent here, so nothing below it is
    // posed or pushed.
    if (!match) continue;
    if (effects) effects.SetParent(target, true);
    CopyTransformsRecurse(match, child.sceneObject());
  }
  // Compared by name because the hit object belongs to the living body, while the push has to land
  // on its counterpart in the dead one.
  if (hitobject && dst.name() == hitobject.name()) {
    if (AsActionCamera* camera = AsSniperKit::ActionCam()) camera->ObjectLookAt = dst;
    if (auto* body = dst.FindComponent<engine::physics::PhysicsBody>()) {
      body->AddForce(hitvelocity, engine::physics::PushMode::Impulse);
    }
  }
}
