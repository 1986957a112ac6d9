#pragma once
// ViewModels::CrossPromoViewModel: the cross-promotion screen shown with a victory.

#include "game/screens/crosspromo/CrossPromoModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class CrossPromoViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::CrossPromoModel> {
 public:
  static void DeclareFields(engine::FieldList<CrossPromoViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::CrossPromoModel>>();
  }

  void Bind() override {}
  void Unbind() override {}

  // Picks the cards to show; the screen has no cards yet, so there is nothing to pick.
  void InitializeCrossPromo() {}
};

}  // namespace ViewModels
