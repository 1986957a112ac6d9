#pragma once
// ViewModels::GachaViewModel: the gacha cases screen, an animated screen opened by the screen manager.

#include "game/screens/gacha/GachaModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class GachaViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::GachaModel> {
 public:
  static void DeclareFields(engine::FieldList<GachaViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::GachaModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
  // Rewrites the screen's case and key counts from the player record; the screen shows no counts
  // yet, so there is nothing to rewrite.
  void refreshCountsOnScene() {}
};

}  // namespace ViewModels
