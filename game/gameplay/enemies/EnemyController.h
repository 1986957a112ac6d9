#pragma once
// Controller::EnemyController: a level's enemy root. Its groups are the level's waves, in order;
// when it is created it hands them to the enemy manager, which resets and opens the first. Dead
// bodies are placed under the enemy root made last (enemy()).
//
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Controller {

class EnemyController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<EnemyController>& fields) {
    fields.Add("enemyPosList", &EnemyController::enemyPosList);
  }

  // The enemy root created last in this engine; none once it is destroyed.
  static EnemyController* enemy();

  // The wave groups in order; the enemy manager works on this very list.
  std::vector<engine::SceneObject> enemyPosList;

 protected:
  void OnCreate() override;
};

}  // namespace Controller
