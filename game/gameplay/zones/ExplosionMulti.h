#pragma once
// Miscellaneous::ExplosionMulti: a group of explosives that goes off together once every member
// has been hit. expList holds the members not hit yet (from the scene); each member's hit takes
// itself off and asks OnFollowCameraControl for the shot's camera preset.
//
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"

namespace Miscellaneous {

class ExplosionMulti : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<ExplosionMulti>& fields) {
    fields.Add("expList", &ExplosionMulti::expList);
  }

  // The action camera's preset for the hit just taken: 2 or 3 with equal chance when exactly one
  // member is left, else 1. Nothing without an action camera.
  void OnFollowCameraControl();

  std::vector<engine::SceneObject> expList;
};

}  // namespace Miscellaneous
