#pragma once
// Miscellaneous::Rotator: spins its object about its own axes at set speeds (degrees per second of
// game time) until its first collision, which stops it for good.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/physics/ContactEvents.h"

namespace Miscellaneous {

class Rotator : public engine::Component, public engine::physics::ContactReceiver {
 public:
  static void DeclareFields(engine::FieldList<Rotator>& fields);

  float currRotSpeedX = 0;
  float currRotSpeedY = 0;
  float currRotSpeedZ = 0;

 protected:
  void OnUpdate() override;
  void OnCollisionStarted(const engine::physics::CollisionContact& contact) override;
};

}  // namespace Miscellaneous
