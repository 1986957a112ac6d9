#pragma once
// Controller::VehicleController: marks a level's vehicle as friend or foe; it does nothing else.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Controller {

class VehicleController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<VehicleController>& fields) {
    fields.Add("isEnemy", &VehicleController::isEnemy);
  }

  bool isEnemy = true;
};

}  // namespace Controller
