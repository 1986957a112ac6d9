/*
 * Connects the settings popup's widgets to its model. Button presses and toggle changes go to the
 * model, which acts on the popup through the pointer that Bind gives it. The connections live in
 * members of this view model, so the handlers, which capture this, last no longer than it does.
 * Unbind ends them earlier, when the popup is unbound.
 */
#include "game/screens/settings/SettingsViewModel.h"

#include "game/screens/ScreenButtons.h"
#include "sdk/consent/DataUsageConsentManager.h"

namespace ViewModels {

using Screens::Wire;

void SettingsViewModel::Bind() {
  Views::SettingsView* shown = View();
  Models::SettingsModel& model = *Model;
  // Set before any handler is wired, so the model's actions reach this very popup without a
  // lookup.
  model.viewModel = this;
  if (!QuillmoorGames::DataUsageConsent::DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp()) {
    // Only hides: where consent is required, the button keeps the state it already had.
    if (auto* button = shown->AdSettingsButton()) button->sceneObject().SetActive(false);
  }
  privacyOpened_ = Wire(shown->PravicyPolitice(), [this] { Model->OpenPrivacyPanel(); });
  closeClicked_ = Wire(shown->BottomCloseButton(), [this] { Model->Close(); });
  restartClicked_ = Wire(shown->RestartButton(), [this] { Model->Restart(); });
  shopClicked_ = Wire(shown->ShopButton(), [this] { Model->OpenShop(); });
  privacyClosed_ = Wire(shown->PrivacyClosedButton(), [this] { Model->ClosedPrivacyPanel(); });
  adSettingsClicked_ = Wire(shown->AdSettingsButton(), [this] { Model->AdSettingsCmp(); });
  if (auto* toggle = shown->AudioToggle()) {
    // The toggle shows the stored value first; connecting before this would send that value back
    // to the model as a player's change.
    toggle->Set(model.Sounds());
    soundsChanged_ = toggle->StateChanged().Connect([this](bool on) { Model->Sounds(on); });
  }
  if (auto* toggle = shown->VibrationToggle()) {
    toggle->Set(model.Vibrations());
    vibrationsChanged_ = toggle->StateChanged().Connect([this](bool on) { Model->Vibrations(on); });
  }
}

void SettingsViewModel::Unbind() {
  // Must name each connection Bind makes: one left out would go on calling this view model after
  // it is unbound.
  for (engine::ScopedConnection* connection : {&privacyOpened_, &closeClicked_, &restartClicked_, &shopClicked_,
                                               &privacyClosed_, &adSettingsClicked_, &soundsChanged_,
                                               &vibrationsChanged_}) {
    connection->Disconnect();
  }
}

}  // namespace ViewModels
