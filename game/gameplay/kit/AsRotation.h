#pragma once
// AsRotation: spins its object by `speed` degrees about its own x, y and z axes every frame
// (per frame, not per second: the turn does not follow the frame time).

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsRotation : public engine::Component {
 public:
  engine::Vector3 speed;
  static void DeclareFields(engine::FieldList<AsRotation>& fields) { fields.Add("speed", &AsRotation::speed); }

 protected:
  void OnUpdate() override { transform().Rotate(speed); }
};
