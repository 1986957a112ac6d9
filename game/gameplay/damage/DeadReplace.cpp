/*
 * Takes a dead body through a timed routine that makes its rigid bodies heavy and then kinematic,
 * and tidies up when it is destroyed. The routine and TimeScalePhysics share childRigid and both
 * refill it, so entries are checked before use in case a body has gone since.
 */
#include "game/gameplay/damage/DeadReplace.h"

#include "game/foundation/ObjectPoolExtensions.h"
#include "game/gameplay/level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Controls {

void DeadReplace::OnCreate() { StartRoutine(FallThenFreeze()); }

engine::Routine DeadReplace::FallThenFreeze() {
  co_await engine::WaitGameSeconds(kHeavyAfterSeconds);
  CollectBodies();
  for (const auto& body : childRigid) {
    if (body) body->setMass(kDeadMass);
  }
  co_await engine::WaitGameSeconds(kFreezeAfterSeconds);
  for (const auto& body : childRigid) {
    if (body) body->setKinematic(true);
  }
}

void DeadReplace::CollectBodies() {
  childRigid.clear();
  for (auto* body : sceneObject().FindComponentsInChildren<engine::physics::PhysicsBody>()) childRigid.emplace_back(body);
}

void DeadReplace::TimeScalePhysics(bool timeScale) {
  // At half speed the step is 0.01 s of game time, which keeps the number of physics steps per
  // real second unchanged.
  engine::Time::setFixedDeltaTime(engine::Time::timeScale() * kPhysicsStep);
  CollectBodies();
  for (const auto& body : childRigid) {
    if (body) body->setKinematic(!timeScale);
  }
}

void DeadReplace::OnDestroyed() {
  // Looked up, not made: a body going with the scene must not start a game manager.
  engine::Engine* current = engine::Engine::Current();
  if (auto* game = current ? current->FindFirstOfType<Managers::GameManager>(/*includeInactive=*/true) : nullptr) {
    game->timeScaleAction.Remove(engine::CallbackKey::Of(this, &DeadReplace::TimeScalePhysics));
  }
  childFx.clear();
  for (auto* effect : sceneObject().FindComponentsInChildren<engine::render::ParticleEffect>()) {
    // Only effects with the pooled name are handed back; other effects under the body are left to
    // go with it.
    if (effect->sceneObject().name() == kPooledEffectName) childFx.emplace_back(effect);
  }
  for (const auto& effect : childFx) {
    if (effect) Utilities::ObjectPoolExtensions::Recycle(effect->sceneObject());
  }
}

}  // namespace Controls
