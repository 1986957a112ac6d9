#pragma once
// ViewModels::RankUpViewModel: the popup of a new rank reached, an animated screen opened by the screen manager.

#include "game/screens/rankup/RankUpModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class RankUpViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::RankUpModel> {
 public:
  static void DeclareFields(engine::FieldList<RankUpViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::RankUpModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
