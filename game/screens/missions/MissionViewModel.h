#pragma once
// ViewModels::MissionViewModel: the daily missions screen, an animated screen opened by the screen manager.

#include "game/screens/missions/MissionModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class MissionViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::MissionModel> {
 public:
  static void DeclareFields(engine::FieldList<MissionViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::MissionModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
