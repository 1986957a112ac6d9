#pragma once
// Views::SettingsView: the in-level settings popup's widgets, set in the scene.

#include "game/ui/AnimatedView.h"
#include "game/ui/widgets/ModernToggleElement.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Selectable.h"

namespace Views {

class SettingsView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<SettingsView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("audioToggle", &SettingsView::audioToggle)
        .Add("vibrationToggle", &SettingsView::vibrationToggle)
        .Add("pravicyPolitice", &SettingsView::pravicyPolitice)
        .Add("privacyClosedButton", &SettingsView::privacyClosedButton)
        .Add("bottomCloseButton", &SettingsView::bottomCloseButton)
        .Add("restartButton", &SettingsView::restartButton)
        .Add("shopButton", &SettingsView::shopButton)
        .Add("adSettingsButton", &SettingsView::adSettingsButton)
        .Add("privacyPanel", &SettingsView::privacyPanel);
  }

  ModernToggleElement* AudioToggle() const { return audioToggle.get(); }
  ModernToggleElement* VibrationToggle() const { return vibrationToggle.get(); }
  // Opens the privacy panel; the panel's own button closes it.
  engine::ui::Button* PravicyPolitice() const { return pravicyPolitice.get(); }
  engine::ui::Button* PrivacyClosedButton() const { return privacyClosedButton.get(); }
  engine::ui::Button* BottomCloseButton() const { return bottomCloseButton.get(); }
  // Shown at every ordinary level, hidden in the shooting range (the level manager).
  engine::ui::Button* RestartButton() const { return restartButton.get(); }
  engine::ui::Button* ShopButton() const { return shopButton.get(); }
  // Hidden where the consent platform does not ask for consent.
  engine::ui::Button* AdSettingsButton() const { return adSettingsButton.get(); }
  engine::SceneObject PrivacyPanel() const { return privacyPanel; }

  engine::Ref<ModernToggleElement> audioToggle;
  engine::Ref<ModernToggleElement> vibrationToggle;
  engine::Ref<engine::ui::Button> pravicyPolitice;
  engine::Ref<engine::ui::Button> privacyClosedButton;
  engine::Ref<engine::ui::Button> bottomCloseButton;
  engine::Ref<engine::ui::Button> restartButton;
  engine::Ref<engine::ui::Button> shopButton;
  engine::Ref<engine::ui::Button> adSettingsButton;
  engine::SceneObject privacyPanel;
};

}  // namespace Views
