/*
 * Carries out the settings popup's actions by passing each one to the player record, a manager or
 * the popup itself. Settings are not cached here: reads and writes go straight to PlayerData.
 * Actions on the popup go through one lookup and do nothing when it finds no view model.
 */
#include "game/screens/settings/SettingsModel.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "sdk/consent/DataUsageConsentManager.h"

namespace Models {
namespace {

// Prefers the view model stored at bind time and asks the UI module only when there is none; the
// result is null without a module.
ViewModels::SettingsViewModel* Popup(ViewModels::SettingsViewModel* kept) {
  if (kept) return kept;
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::SettingsViewModel>() : nullptr;
}

}  // namespace

bool SettingsModel::Sounds() const { return PlayerData::SoundEnabled(); }

void SettingsModel::Sounds(bool value) {
  PlayerData::SetSoundEnabled(value);
  // The manager takes a mute flag, hence the negation: sounds on gives mute false. The setting
  // above is stored even when there is no audio manager.
  if (Managers::AudioManager* audio = Managers::AudioManager::Instance()) audio->SetMuteStatus(!value);
}

bool SettingsModel::Vibrations() const { return PlayerData::VibrationEnabled(); }

void SettingsModel::Vibrations(bool value) { PlayerData::SetVibrationEnabled(value); }

void SettingsModel::OpenPrivacyPanel() {
  ViewModels::SettingsViewModel* popup = Popup(viewModel);
  // The popup, its view and the panel are checked in that order, since each is reached through the
  // one before.
  if (popup && popup->View() && popup->View()->PrivacyPanel()) popup->View()->PrivacyPanel().SetActive(true);
}

void SettingsModel::ClosedPrivacyPanel() {
  ViewModels::SettingsViewModel* popup = Popup(viewModel);
  if (popup && popup->View() && popup->View()->PrivacyPanel()) popup->View()->PrivacyPanel().SetActive(false);
}

void SettingsModel::Restart() {
  if (Managers::GameManager* game = Managers::GameManager::Instance()) game->SettingsRestart();
  // Closes the popup even when there was no game manager to restart the level.
  Close();
}

void SettingsModel::OpenShop() {
  if (ViewModels::SettingsViewModel* popup = Popup(viewModel)) {
    popup->Close([] {
      // Runs from the close callback, so the shop opens over a closed popup. The manager is looked
      // up at that moment, not when the button is pressed.
      if (Managers::UIManager* ui = Managers::UIManager::Instance()) ui->ShowShopPopup({});
    });
  }
}

void SettingsModel::Close() {
  if (ViewModels::SettingsViewModel* popup = Popup(viewModel)) popup->Close({});
}

void SettingsModel::AdSettingsCmp() { QuillmoorGames::DataUsageConsent::DataUsageConsentManager::ShowAdvancedConsentForm(); }

}  // namespace Models
