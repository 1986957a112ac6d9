#pragma once
// ViewModels::OneYearPopUpViewModel: the award map's offer popup, an animated screen opened by the screen manager.

#include "game/screens/awardmap/OneYearPopUpModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class OneYearPopUpViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::OneYearPopUpModel> {
 public:
  static void DeclareFields(engine::FieldList<OneYearPopUpViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::OneYearPopUpModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
