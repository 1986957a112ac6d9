/*
 * Joins the two effect lists into listVision once, at the start; effects added to either list
 * later do not reach the joined one.
 */
#include "game/gameplay/effects/VisionController.h"

void VisionController::OnStart() {
  listVision.insert(listVision.end(), TrijiconThermal.begin(), TrijiconThermal.end());
  listVision.insert(listVision.end(), VulcanMgNight.begin(), VulcanMgNight.end());
}

void VisionController::DeclareFields(engine::FieldList<VisionController>& fields) {
  fields.Add("TrijiconThermal", &VisionController::TrijiconThermal);
  fields.Add("VulcanMgNight", &VisionController::VulcanMgNight);
}
