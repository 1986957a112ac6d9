#pragma once
// ViewModels::SettingsViewModel: the in-level settings popup, an animated screen opened by the screen manager.

#include "game/screens/settings/SettingsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class SettingsViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::SettingsModel> {
 public:
  static void DeclareFields(engine::FieldList<SettingsViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::SettingsModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
