/*
 * Plays a scripted explosion from lists set in the scene: effects, objects to show, objects to
 * hide and ragdolls to throw. Explode() gathers the ragdolls' bodies into rigidbodys first and
 * kicks them in a separate pass. It does no damage itself.
 */
#include "game/gameplay/zones/ExplosionMine.h"

#include "game/gameplay/zones/DebugKeys.h"
#include "platform/engine/Input.h"

namespace Miscellaneous {

void ExplosionMine::DeclareFields(engine::FieldList<ExplosionMine>& fields) {
  fields.Base<AsBulletHiter>()
      .Add("explosionEffects", &ExplosionMine::explosionEffects)
      .Add("explosionPos", &ExplosionMine::explosionPos)
      .Add("ragdollObjects", &ExplosionMine::ragdollObjects)
      .Add("closingObjects", &ExplosionMine::closingObjects)
      .Add("truck", &ExplosionMine::truck);
}

void ExplosionMine::OnUpdate() {
  // The key is tested first, so the scene search in DebugKeysAllowed() runs only on a press.
  if (engine::Input::GetKeyDown(engine::KeyCode::C) && DebugKeysAllowed()) Explode();
}

void ExplosionMine::Explode() {
  for (engine::SceneObject effect : explosionEffects) {
    if (!effect) continue;
    engine::SceneObject made = engine::Instantiate(effect, explosionPos);
    // The copy is a child of explosionPos, so a zero local position puts it exactly there.
    made.transform().setLocalPosition({});
  }
  for (engine::SceneObject object : truck) {
    if (object) object.SetActive(true);
  }
  for (engine::SceneObject object : closingObjects) {
    if (object) object.SetActive(false);
  }
  for (engine::SceneObject ragdoll : ragdollObjects) {
    if (!ragdoll) continue;
    ragdoll.SetActive(true);
    if (auto* body = ragdoll.FindComponent<engine::physics::PhysicsBody>()) body->setKinematic(false);
    for (auto* body : ragdoll.FindComponentsInChildren<engine::physics::PhysicsBody>()) rigidbodys.emplace_back(body);
  }
  for (const auto& held : rigidbodys) {
    // A body kept from an earlier explosion may be gone by now.
    engine::physics::PhysicsBody* body = held.get();
    if (!body) continue;
    // A forward x of 0.5 gives an impulse of (15, 15, 0) and one of -1 gives (-30, 15, 0); a body
    // facing along z only goes up.
    body->AddForce({kSideKick * body->transform().forward().x, kUpKick, 0}, engine::physics::PushMode::Impulse);
  }
}

void ExplosionMine::OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) {
  Explode();
  AsBulletHiter::OnHit(hit, bullet);
}

}  // namespace Miscellaneous
