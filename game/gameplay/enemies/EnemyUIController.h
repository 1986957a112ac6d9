#pragma once
// Controller::EnemyUIController: a strip of enemy icons; each kill may tick one off.
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"

namespace Controller {

class EnemyUIController : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<EnemyUIController>& fields);

  // Hides every icon, starts both counters over and shows the first `count` icons.
  void SetTotalCount(int count);
  // Gives sprite image x the tick and moves x on.
  void TickEnemy();

  std::string tickIcon;
  std::string baseIcon;
  std::string airIcon;
  std::vector<engine::Ref<engine::ui::Image>> enemysIcon;
  std::vector<engine::Ref<engine::ui::Image>> enemysSprite;
  int k = 0;
  int x = 0;
};

}  // namespace Controller
