/*
 * Registers the physics component classes as one library under a fixed name, through a callback
 * given to RegisterLibrary; a new component class has to join the chain in it.
 */
#include "platform/physics/RegisterTypes.h"

#include "platform/engine/LibraryTypes.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/FlatShapes.h"
#include "platform/physics/PhysicsBody.h"

namespace engine::physics {

void RegisterTypes() {
  RegisterLibrary("platform_physics", [](LibraryTypes& types) {
    types.Component<BoxShape>().Component<SphereShape>().Component<CapsuleShape>().Component<MeshShape>();
    types.Component<PhysicsBody>().Component<CapsuleMover>().Component<FlatBoxShape>();
  });
}

}  // namespace engine::physics
