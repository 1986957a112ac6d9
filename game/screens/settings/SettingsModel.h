#pragma once
// Models::SettingsModel: the in-level settings popup's state and actions: the sound and vibration
// settings of the player record, the privacy panel, the level restart, the way to the shop and
// the consent platform's second-layer form.
//
// Sounds reads PlayerData::SoundEnabled; writing it stores the setting and sets the audio
// manager's mute status to the opposite. Vibrations reads and writes PlayerData::VibrationEnabled.
// Main thread only.

namespace ViewModels {
class SettingsViewModel;
}  // namespace ViewModels

namespace Models {

class SettingsModel {
 public:
  bool Sounds() const;
  void Sounds(bool value);
  bool Vibrations() const;
  void Vibrations(bool value);

  // Shows and hides the privacy panel.
  void OpenPrivacyPanel();
  void ClosedPrivacyPanel();
  // The level starts over (the game manager's restart from the settings) and the popup closes.
  // The debug level jump restarts through it too.
  void Restart();
  // Closes the popup; once it has closed, the shop opens (with no close action).
  void OpenShop();
  // Closes the popup with no callback.
  void Close();
  // Opens the consent platform's second-layer form (nothing without a platform).
  void AdSettingsCmp();

  // The popup's view model, set when it binds.
  ViewModels::SettingsViewModel* viewModel = nullptr;
};

}  // namespace Models
