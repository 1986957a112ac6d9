#pragma once
// The push of a blast, shared by the barriers, the bonus zones and the explosives: every collider
// within `radius` of `centre` turns solid (triggers too), and the rigid body on each collider's
// object flies: taken out of its parent, no longer kinematic, pushed away from the centre with
// `power` falling off over `falloff` and a lift of 100, and destroyed 5 s of game time later.
// Bodies tagged "Player" stay. So do the parts of a body still alive (a DamageManager with hit
// points left up their hierarchy): such a body is left for its own death, so that it still counts
// as a kill and leaves the enemy list; dead bodies and loose props fly.
//
//   std::vector<engine::SceneObject> pushed;
//   auto colliders = Miscellaneous::PushAround({zone.position(), radius, radiusexp, explosionPower}, pushed);
//
// Main thread only.

#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsBody.h"

namespace Miscellaneous {

struct Blast {
  engine::Vector3 centre;
  float radius = 0;   // colliders are collected within it
  float falloff = 0;  // the push's range
  float power = 0;
};

inline constexpr float kBlastLift = 100;
inline constexpr double kBlastDebrisSeconds = 5;
inline constexpr const char* kPlayerTag = "Player";

// The colliders collected, in the order met. Each object pushed is appended to `pushed`;
// `beforePush`, when set, hears each body just before it is pushed.
std::vector<engine::physics::CollisionShape*> PushAround(
    const Blast& blast, std::vector<engine::SceneObject>& pushed,
    const std::function<void(engine::physics::PhysicsBody&)>& beforePush = {});

}  // namespace Miscellaneous
