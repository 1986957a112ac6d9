/*
 * Defines the shared reference to the scene's path holder and lists its two transform lists as
 * component fields.
 */
#include "game/gameplay/player/PathController.h"

namespace Controller {

engine::Ref<PathController> PathController::pathController;

void PathController::DeclareFields(engine::FieldList<PathController>& fields) {
  fields.Add("pathList", &PathController::pathList).Add("enemySpawn", &PathController::enemySpawn);
}

}  // namespace Controller
