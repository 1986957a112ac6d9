/*
 * Collects the colliders in the blast's sphere, turns each solid, and throws the bodies that pass
 * the filter. Destruction is scheduled in a second pass, after every push is done.
 */
#include "game/gameplay/zones/BlastPush.h"

#include "game/gameplay/damage/DamageManager.h"
#include "platform/physics/PhysicsWorld.h"

namespace Miscellaneous {

namespace {

// A part of a body that still has hit points.
bool PartOfALivingBody(engine::SceneObject object) {
  // The walk starts at the object itself and goes on past a dead body, so a living one higher up
  // still protects the part.
  for (engine::Transform at = object.transform(); at; at = at.parent()) {
    if (const DamageManager* body = at.sceneObject().FindComponent<DamageManager>(); body && body->hp > 0) return true;
  }
  return false;
}

}  // namespace

std::vector<engine::physics::CollisionShape*> PushAround(
    const Blast& blast, std::vector<engine::SceneObject>& pushed,
    const std::function<void(engine::physics::PhysicsBody&)>& beforePush) {
  std::vector<engine::physics::CollisionShape*> colliders =
      engine::physics::PhysicsWorld::Get().ShapesInSphere(blast.centre, blast.radius);
  // The caller's list may already hold objects; only those added from here on are scheduled for
  // destruction.
  const std::size_t first = pushed.size();
  for (engine::physics::CollisionShape* collider : colliders) {
    // Done before the filter, so the player's colliders and those of living bodies turn solid too.
    collider->setTrigger(false);
    engine::SceneObject object = collider->sceneObject();
    engine::physics::PhysicsBody* body = object.FindComponent<engine::physics::PhysicsBody>();
    if (!body || object.CompareTag(kPlayerTag) || PartOfALivingBody(object)) continue;
    if (beforePush) beforePush(*body);
    object.transform().SetParent({});
    // A kinematic body ignores forces, so it must be freed before the push.
    body->setKinematic(false);
    body->AddBlastPush(blast.power, blast.centre, blast.falloff, kBlastLift);
    pushed.push_back(object);
  }
  for (std::size_t i = first; i < pushed.size(); ++i) engine::SceneObject::Destroy(pushed[i], kBlastDebrisSeconds);
  return colliders;
}

}  // namespace Miscellaneous
