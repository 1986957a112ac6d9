#pragma once
// ViewModels::MapSettingsViewModel: the hub map's settings popup, opened through the screen
// manager. Bind hides the ad-settings button where the consent platform does not ask for consent,
// wires the close and ad-settings buttons, sets both toggles from the settings and only then
// listens to them, so opening the popup stores nothing. Unbind removes exactly what Bind added.

#include "game/screens/mapsettings/MapSettingsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "game/ui/widgets/ModernToggleElement.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace Views {

class MapSettingsView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<MapSettingsView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("audioToggle", &MapSettingsView::audioToggle)
        .Add("vibrationToggle", &MapSettingsView::vibrationToggle)
        .Add("closeButton", &MapSettingsView::closeButton)
        .Add("adSettingsButton", &MapSettingsView::adSettingsButton);
  }

  ModernToggleElement* AudioToggle() const { return audioToggle.get(); }
  ModernToggleElement* VibrationToggle() const { return vibrationToggle.get(); }
  engine::ui::Button* CloseButton() const { return closeButton.get(); }
  engine::ui::Button* AdSettingsButton() const { return adSettingsButton.get(); }

  engine::Ref<ModernToggleElement> audioToggle;
  engine::Ref<ModernToggleElement> vibrationToggle;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> adSettingsButton;
};

}  // namespace Views

namespace ViewModels {

class MapSettingsViewModel : public Rendal::Core::ViewModel<Views::MapSettingsView, Models::MapSettingsModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::MapSettingsView, Models::MapSettingsModel>;

  static void DeclareFields(engine::FieldList<MapSettingsViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;

 private:
  engine::ScopedConnection closeClicked_, adSettingsClicked_, soundsChanged_, vibrationsChanged_;
};

}  // namespace ViewModels
