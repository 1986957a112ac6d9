#pragma once
// ViewModels::VictoryViewModel: the popup of a won level, an animated screen opened by the screen
// manager a moment after the level ends.

#include "game/screens/victory/VictoryModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class VictoryViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::VictoryModel> {
 public:
  static void DeclareFields(engine::FieldList<VictoryViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::VictoryModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
