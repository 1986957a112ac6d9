#pragma once
// ViewModels::PolygonSkullRewardViewModel: the shooting range's skull-reward popup, an animated screen opened by the screen manager.

#include "game/screens/shootingrange/PolygonSkullRewardModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class PolygonSkullRewardViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonSkullRewardModel> {
 public:
  static void DeclareFields(engine::FieldList<PolygonSkullRewardViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonSkullRewardModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
