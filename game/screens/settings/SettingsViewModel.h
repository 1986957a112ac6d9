#pragma once
// ViewModels::SettingsViewModel: the in-level settings popup. Its restart button shows at every
// ordinary level and hides in the shooting range.

#include "game/screens/settings/SettingsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace Views {

class SettingsView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<SettingsView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("restartButton", &SettingsView::restartButton);
  }

  engine::SceneObject restartButton;
};

}  // namespace Views

namespace ViewModels {

class SettingsViewModel : public Rendal::Core::ViewModel<Views::SettingsView, Models::SettingsModel> {
 public:
  static void DeclareFields(engine::FieldList<SettingsViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::SettingsView, Models::SettingsModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
