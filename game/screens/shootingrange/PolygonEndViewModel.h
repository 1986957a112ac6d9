#pragma once
// ViewModels::PolygonEndViewModel: the shooting range's end popup, an animated screen opened by the screen manager.

#include "game/screens/shootingrange/PolygonEndModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class PolygonEndViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonEndModel> {
 public:
  static void DeclareFields(engine::FieldList<PolygonEndViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::PolygonEndModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
