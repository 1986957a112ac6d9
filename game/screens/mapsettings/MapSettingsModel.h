#pragma once
// Models::MapSettingsModel: the hub map's settings popup's state and actions. Sounds goes through
// the audio manager (on exactly when it is not muted; writing it stores the setting and applies
// the mute); Vibrations reads and writes PlayerData::VibrationEnabled. Main thread only.

#include <functional>

namespace Models {

class MapSettingsModel {
 public:
  bool Sounds() const;
  void Sounds(bool value);
  bool Vibrations() const;
  void Vibrations(bool value);
  // Closes the popup with no callback; CloseAction is not run.
  void Close();
  // Opens the consent platform's second-layer form (nothing without a platform).
  void AdSettingsCmp();

  // Set by the screen manager when it opens the screen.
  std::function<void()> CloseAction;
};

}  // namespace Models
