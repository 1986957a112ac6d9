#pragma once
// Controller::PathController: the scene's path holder. The player rig takes it when it is created.
// Its lists are level data that the game does not read.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Controller {

class PathController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<PathController>& fields);

  // The path holder created last.
  static engine::Ref<PathController> pathController;

  std::vector<engine::Transform> pathList;
  std::vector<engine::Transform> enemySpawn;

 protected:
  void OnCreate() override { pathController = this; }
};

}  // namespace Controller
