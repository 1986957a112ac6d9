#pragma once
// ViewModels::PolygonExitBeforeViewModel: the popup of leaving the shooting range early, an animated screen opened by the screen manager.

#include "game/screens/shootingrange/PolygonExitBeforeModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class PolygonExitBeforeViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonExitBeforeModel> {
 public:
  static void DeclareFields(engine::FieldList<PolygonExitBeforeViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonExitBeforeModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
