#pragma once
// ViewModels::OneYearMapViewModel: the event award map, an animated screen opened by the screen manager.

#include "game/screens/awardmap/OneYearMapModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class OneYearMapViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::OneYearMapModel> {
 public:
  static void DeclareFields(engine::FieldList<OneYearMapViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::OneYearMapModel>>();
  }

  void Bind() override {}
  void Unbind() override {}

  // Advances the award map's progress slider; the hub map calls it each time it shows.
  void SliderValue() {}
};

}  // namespace ViewModels
