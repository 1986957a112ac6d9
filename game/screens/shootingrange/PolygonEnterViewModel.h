#pragma once
// ViewModels::PolygonEnterViewModel: the shooting range's entry popup, an animated screen opened by the screen manager.

#include "game/screens/shootingrange/PolygonEnterModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class PolygonEnterViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonEnterModel> {
 public:
  static void DeclareFields(engine::FieldList<PolygonEnterViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonEnterModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
