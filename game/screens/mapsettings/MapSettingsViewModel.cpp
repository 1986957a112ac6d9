/*
 * Carries the popup's clicks and toggle changes to the audio manager, the player data and the
 * consent platform. The model keeps no copy of a setting: a read or write goes straight to the
 * service that holds it. Closing makes a round trip, from the button through the model and the
 * screen registry back to the view model.
 */
#include "game/screens/mapsettings/MapSettingsViewModel.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/ui/UIModule.h"
#include "sdk/consent/DataUsageConsentManager.h"

namespace Models {

bool MapSettingsModel::Sounds() const {
  Managers::AudioManager* audio = Managers::AudioManager::Instance();
  // The manager speaks of mute and the popup of sound, so the value is inverted here and again in
  // the setter. With no manager the stored flag answers.
  return audio ? !audio->Muted() : PlayerData::SoundEnabled();
}

void MapSettingsModel::Sounds(bool value) {
  if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->SetMuted(!value);
}

bool MapSettingsModel::Vibrations() const { return PlayerData::VibrationEnabled(); }

void MapSettingsModel::Vibrations(bool value) { PlayerData::SetVibrationEnabled(value); }

void MapSettingsModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* popup = module ? module->Get<ViewModels::MapSettingsViewModel>() : nullptr) popup->Close({});
}

void MapSettingsModel::AdSettingsCmp() {
  QuillmoorGames::DataUsageConsent::DataUsageConsentManager::ShowAdvancedConsentForm();
}

}  // namespace Models

namespace ViewModels {

void MapSettingsViewModel::Bind() {
  Views::MapSettingsView* shown = View();
  if (!QuillmoorGames::DataUsageConsent::DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp()) {
    // The button is only hidden: the view still returns it, so it is wired below all the same.
    if (auto* button = shown->AdSettingsButton()) button->sceneObject().SetActive(false);
  }
  // The handlers capture this, so their connections are held as members and dropped in Unbind.
  if (auto* button = shown->CloseButton()) closeClicked_ = button->onClick.AddListener([this] { Model->Close(); });
  if (auto* button = shown->AdSettingsButton()) {
    adSettingsClicked_ = button->onClick.AddListener([this] { Model->AdSettingsCmp(); });
  }
  if (auto* toggle = shown->AudioToggle()) {
    toggle->Set(Model->Sounds());
    soundsChanged_ = toggle->StateChanged().Connect([this](bool on) { Model->Sounds(on); });
  }
  if (auto* toggle = shown->VibrationToggle()) {
    toggle->Set(Model->Vibrations());
    vibrationsChanged_ = toggle->StateChanged().Connect([this](bool on) { Model->Vibrations(on); });
  }
}

void MapSettingsViewModel::Unbind() {
  closeClicked_.Disconnect();
  adSettingsClicked_.Disconnect();
  soundsChanged_.Disconnect();
  vibrationsChanged_.Disconnect();
}

}  // namespace ViewModels
