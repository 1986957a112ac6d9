#pragma once
// ViewModels::LootBoxViewModel: the loot-box progress screen after a victory, an animated screen opened by the screen manager.

#include "game/screens/lootbox/LootBoxModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class LootBoxViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::LootBoxModel> {
 public:
  static void DeclareFields(engine::FieldList<LootBoxViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::LootBoxModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
