#pragma once
// ViewModels::DefeatViewModel: the popup of a lost level, an animated screen opened by the screen
// manager a second after the level is lost.

#include "game/screens/defeat/DefeatModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class DefeatViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::DefeatModel> {
 public:
  static void DeclareFields(engine::FieldList<DefeatViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::DefeatModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
