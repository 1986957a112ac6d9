/*
 * Turns one ray hit into short-lived scene copies. OnHit either makes the double-shot effect and
 * stops, or goes through decay, particles and flow, skipping each one whose template is unset. The
 * zones of HitZones.cpp do their damage first and call it last, and they choose their own sound
 * index for AddAudio. OnCreate settles RootObject, which those zones search for a damage manager
 * in OnStart.
 */
#include "game/gameplay/shot/AsBulletHiter.h"

#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/damage/DistanceGUIManager.h"
#include "game/gameplay/shot/AsBullet.h"
#include "game/gameplay/shot/detail/ShotScreens.h"

namespace {
// Where the bullet's effects point: along its flight, tipped downward.
engine::Quaternion EffectRotation(const AsBullet& bullet) {
  // A level shot along (0, 0, 1) gives (0, -1, 1), so the effect looks 45 degrees below the
  // flight.
  return engine::Quaternion::LookRotation(bullet.transform().forward() - engine::Vector3::up());
}
}  // namespace

void AsBulletHiter::DeclareFields(engine::FieldList<AsBulletHiter>& fields) {
  fields.Add("ParticleSticky", &AsBulletHiter::ParticleSticky)
      .Add("DoubleHit", &AsBulletHiter::DoubleHit)
      .Add("ParticleHit", &AsBulletHiter::ParticleHit)
      .Add("ParticleFlow", &AsBulletHiter::ParticleFlow)
      .Add("ParticleLifeTime", &AsBulletHiter::ParticleLifeTime)
      .Add("ParticleParticleFlowLifeTime", &AsBulletHiter::ParticleParticleFlowLifeTime)
      .Add("RootObject", &AsBulletHiter::RootObject)
      .Add("DecayFX", &AsBulletHiter::DecayFX)
      .Add("DecayDuration", &AsBulletHiter::DecayDuration)
      .Add("Suffix", &AsBulletHiter::Suffix)
      .Add("Sounds", &AsBulletHiter::Sounds)
      .Add("HasAction", &AsBulletHiter::HasAction)
      .Add("BaseActionDistance", &AsBulletHiter::BaseActionDistance)
      .Add("doubleShot", &AsBulletHiter::doubleShot);
}

void AsBulletHiter::OnCreate() {
  if (!RootObject) RootObject = transform().root().sceneObject();
}

void AsBulletHiter::AddAudio(engine::Vector3, int i) {
  // Callers pass an index without checking: with two sounds 0 and 1 play, and a zone with an empty
  // list stays silent.
  if (i < 0 || std::size_t(i) >= Sounds.size()) return;
  if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->ImpactShotSound(Sounds[std::size_t(i)].get());
}

void AsBulletHiter::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  // The bullet keeps the count, the zone keeps doublehit. At hitcount 1 the ordinary effects below
  // run; at 2 a willing zone pays the money and returns, and while doublehit holds its copy
  // further hits fall through to the ordinary effects.
  if (bullet.hitcount >= 2 && DoubleHit && !doublehit && doubleShot) {
    doublehit = engine::Instantiate(DoubleHit, hit.point + engine::Vector3::up(), EffectRotation(bullet));
    shot::AddOneShotMoney(kDoubleShotMoney);
    engine::SceneObject::Destroy(doublehit, DecayDuration);
    return;
  }
  if (DecayFX) {
    engine::SceneObject decay = engine::Instantiate(DecayFX, hit.point, EffectRotation(bullet));
    // Reached only with DecayFX set; a head zone without that effect leaves hitType as it was.
    if (Suffix == kHeadSuffix) {
      if (DistanceGUIManager* distance = DistanceGUIManager::distanceGUI()) distance->hitType = DistanceGUIManager::kHeadShot;
    }
    engine::SceneObject::Destroy(decay, DecayDuration);
  }
  const engine::Quaternion hitRotation = hit.sceneObject ? hit.sceneObject.transform().rotation() : engine::Quaternion();
  if (ParticleHit) {
    engine::SceneObject particles = engine::Instantiate(ParticleHit, hit.point, hitRotation);
    particles.transform().setRotation(engine::Quaternion::LookRotation(hit.normal));
    if (ParticleSticky) {
      // As a child the effect moves along with the zone, for example on a walking enemy.
      particles.transform().SetParent(transform());
      particles.setName(kStickyParticleName);
    }
    engine::SceneObject::Destroy(particles, ParticleLifeTime);
  }
  if (ParticleFlow) {
    engine::SceneObject flow = engine::Instantiate(ParticleFlow, transform().position(), hitRotation);
    if (hit.sceneObject) flow.transform().SetParent(hit.sceneObject.transform());
    // Set after the parenting because a local rotation is measured from the parent: the flow is
    // turned -90 degrees about the hit object's x axis, whatever hitRotation was.
    flow.transform().setLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
    engine::SceneObject::Destroy(flow, ParticleLifeTime);
  }
}
