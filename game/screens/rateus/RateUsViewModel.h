#pragma once
// ViewModels::RateUsViewModel: the store-rating request after a victory, an animated screen opened by the screen manager.

#include "game/screens/rateus/RateUsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class RateUsViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::RateUsModel> {
 public:
  static void DeclareFields(engine::FieldList<RateUsViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::RateUsModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
