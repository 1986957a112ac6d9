#include "game/gameplay/aim/FPSController.h"

void FPSController::DeclareFields(engine::FieldList<FPSController>& fields) {
  fields.Add("stunY", &FPSController::stunY)
      .Add("sensitivityXMult", &FPSController::sensitivityXMult)
      .Add("sensitivityYMult", &FPSController::sensitivityYMult)
      .Add("breathHolderValtarget", &FPSController::breathHolderValtarget)
      .Add("rotationDif", &FPSController::rotationDif)
      .Add("direction", &FPSController::direction);
}
