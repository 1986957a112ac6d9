#pragma once
// ViewModels::SettingsViewModel: the in-level settings popup, opened by the top bar's settings
// button. Bind hides the ad-settings button where the consent platform does not ask for consent,
// wires the buttons, sets both toggles from the settings and only then listens to them (setting a
// toggle raises its change), so opening the popup stores nothing. Unbind removes exactly what Bind
// added. Closing it runs no action.

#include "game/screens/settings/SettingsModel.h"
#include "game/screens/settings/SettingsView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class SettingsViewModel : public Rendal::Core::ViewModel<Views::SettingsView, Models::SettingsModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::SettingsView, Models::SettingsModel>;

  static void DeclareFields(engine::FieldList<SettingsViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;

 private:
  engine::ScopedConnection privacyOpened_, closeClicked_, restartClicked_, shopClicked_, privacyClosed_,
      adSettingsClicked_, soundsChanged_, vibrationsChanged_;
};

}  // namespace ViewModels
