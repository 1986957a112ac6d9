/*
 * Moves its object to the golden bullet every frame, or to the parking spot without one; OnStart
 * registers the instance through which others reach goldenBullet.
 */
#include "game/gameplay/effects/FxParticleSystem.h"

#include "platform/engine/EngineLocal.h"

namespace {
struct LastStarted {
  engine::Ref<FxParticleSystem> instance;
};
}  // namespace

FxParticleSystem* FxParticleSystem::Instance() {
  LastStarted* last = engine::EngineLocal<LastStarted>::Find();
  return last ? last->instance.get() : nullptr;
}

void FxParticleSystem::OnStart() { engine::EngineLocal<LastStarted>::Get().instance = this; }

void FxParticleSystem::OnUpdate() {
  engine::Transform self = transform();
  if (goldenBullet) {
    engine::Transform bullet = goldenBullet.transform();
    // The rotation is rebuilt from the forward direction alone, so the bullet's spin about its
    // axis does not turn the trail.
    self.SetPositionAndRotation(bullet.position(), engine::Quaternion::LookRotation(bullet.forward()));
  } else {
    self.setPosition(kParked);
  }
}

void FxParticleSystem::DeclareFields(engine::FieldList<FxParticleSystem>& fields) {
  fields.Add("goldenBullet", &FxParticleSystem::goldenBullet);
}
