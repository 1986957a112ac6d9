/*
 * Shows a row of icons and marks them one at a time through the shared index x, which
 * SetTotalCount rewinds to 0 and TickEnemy moves on.
 */
#include "game/gameplay/enemies/EnemyUIController.h"

namespace Controller {

void EnemyUIController::DeclareFields(engine::FieldList<EnemyUIController>& fields) {
  fields.Add("tickIcon", &EnemyUIController::tickIcon)
      .Add("baseIcon", &EnemyUIController::baseIcon)
      .Add("airIcon", &EnemyUIController::airIcon)
      .Add("enemysIcon", &EnemyUIController::enemysIcon)
      .Add("enemysSprite", &EnemyUIController::enemysSprite);
}

void EnemyUIController::SetTotalCount(int count) {
  for (const auto& icon : enemysIcon) {
    if (icon) icon->sceneObject().SetActive(false);
  }
  k = 0;
  x = 0;
  for (int i = 0; i < count && i < int(enemysIcon.size()); ++i) {
    if (enemysIcon[i]) enemysIcon[i]->sceneObject().SetActive(true);
  }
}

void EnemyUIController::TickEnemy() {
  // x moves on even when it has no entry here, so surplus calls show nothing: with 3 entries a
  // fourth call only takes x from 3 to 4.
  if (x >= 0 && x < int(enemysSprite.size()) && enemysSprite[x]) enemysSprite[x]->setSprite(tickIcon);
  ++x;
}

}  // namespace Controller
