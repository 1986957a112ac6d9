#pragma once
// AsBulletHiter: a hit zone, the component on a collider's object that reacts when a bullet's ray
// meets that collider. The bullet calls OnHit with the ray hit and itself; every zone (head, body,
// box, plain and the special zones) overrides it and ends with the base reaction:
//   - the double-shot effect, when the bullet has passed two double-shot zones, the zone allows it
//     (doubleShot) and has none yet: one copy of DoubleHit above the hit point and the victory
//     tally's one-shot money +100; nothing else then;
//   - otherwise the decay effect at the hit point (a head, Suffix 1, names the hit "Head Shot" in
//     the distance display), the hit particles facing the surface (parented to the zone as "FX"
//     when ParticleSticky) and the flow effect parented to the hit object.
// Every copy is destroyed after its lifetime in game time. Main thread only.
//
//   class Hit_Glass : public AsBulletHiter {
//     void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override { ...; AsBulletHiter::OnHit(hit, bullet); }
//   };

#include <vector>

#include "platform/audio/Sound.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/physics/PhysicsWorld.h"

class AsBullet;

class AsBulletHiter : public engine::Component {
 public:
  static constexpr int kHeadSuffix = 1;
  static constexpr int kDoubleShotMoney = 100;
  static constexpr const char* kStickyParticleName = "FX";

  static void DeclareFields(engine::FieldList<AsBulletHiter>& fields);

  // The zone's reaction to `bullet` striking it at `hit` (see the header comment).
  virtual void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet);
  // Plays Sounds[i] as the impact sound; an index outside Sounds plays nothing. `point` is not used.
  void AddAudio(engine::Vector3 point, int i);

  bool ParticleSticky = true;
  engine::SceneObject DoubleHit;
  engine::SceneObject ParticleHit;
  engine::SceneObject ParticleFlow;
  float ParticleLifeTime = 5;
  // The flow effect's lifetime as the scene sets it; the flow goes after ParticleLifeTime.
  float ParticleParticleFlowLifeTime = 5;
  // The zone's root; the root of its hierarchy when not set.
  engine::SceneObject RootObject;
  engine::SceneObject DecayFX;
  float DecayDuration = 5;
  // The zone's kind, handed to the damage; 1 is a head.
  int Suffix = 0;
  std::vector<engine::AssetRef<engine::audio::SoundClip>> Sounds;
  // The zone starts action-camera effects.
  bool HasAction = true;
  float BaseActionDistance = 0;
  // The double-shot effect made for this zone, at most one.
  engine::SceneObject doublehit;
  // The zone may show the double-shot effect.
  bool doubleShot = false;

 protected:
  void OnCreate() override;
};
