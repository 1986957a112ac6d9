#pragma once
// FPSController: the aiming motor of the scope rig. The rifle gives it a kick per shot (stunY),
// writes its sensitivity multipliers each frame and holds the breath through it.

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class FPSController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<FPSController>& fields);

  float stunY = 0;
  float sensitivityXMult = 1;
  float sensitivityYMult = 1;
  float breathHolderValtarget = 1;
  // The scope camera's turn since the last aiming frame, in degrees.
  engine::Vector3 rotationDif;
  engine::Vector3 direction;
};
