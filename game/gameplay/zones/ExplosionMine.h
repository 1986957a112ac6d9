#pragma once
// Miscellaneous::ExplosionMine: a scripted mine. Its explosion (a hit, or the developer key C)
// shows every effect at explosionPos, brings the truck's objects in, takes the closing objects
// out and throws the ragdolls: each is shown, freed and every body of it kicked with
// (30 x its forward's x, 15, 0). The bodies kicked are kept, so a second explosion kicks them all
// again with the new ones.
//
// Main thread only.

#include <vector>

#include "game/gameplay/shot/AsBulletHiter.h"
#include "platform/physics/PhysicsBody.h"

namespace Miscellaneous {

class ExplosionMine : public AsBulletHiter {
 public:
  static constexpr float kSideKick = 30;
  static constexpr float kUpKick = 15;

  static void DeclareFields(engine::FieldList<ExplosionMine>& fields);

  void Explode();
  void OnHit(const engine::physics::RayHit& hit, AsBullet& bullet) override;

  std::vector<engine::SceneObject> explosionEffects;
  engine::Transform explosionPos;
  std::vector<engine::SceneObject> ragdollObjects;
  std::vector<engine::SceneObject> closingObjects;
  std::vector<engine::SceneObject> truck;
  std::vector<engine::Ref<engine::physics::PhysicsBody>> rigidbodys;

 protected:
  void OnUpdate() override;
};

}  // namespace Miscellaneous
