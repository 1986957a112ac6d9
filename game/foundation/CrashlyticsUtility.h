#pragma once
// Utilities::CrashlyticsUtility: values attached to crash reports under five keys, each named as
// itself. The weapon selection records the previous and the new weapon id.

#include <string>
#include <string_view>

namespace Utilities {

struct CrashlyticsUtility {
  static constexpr std::string_view PlayerInitializeRecovered = "PlayerInitializeRecovered";
  static constexpr std::string_view PreviouslySelectedWeapon = "PreviouslySelectedWeapon";
  static constexpr std::string_view CurrentlySelectedWeapon = "CurrentlySelectedWeapon";
  static constexpr std::string_view LastSpawnedWeaponId = "LastSpawnedWeaponId";
  static constexpr std::string_view LastPlayedLevel = "LastPlayedLevel";

  // Booleans are attached as "true"/"false", numbers in decimal.
  static void SetInvalidWeaponIdRecovered(bool state);
  static void SetPreviouslySelectedWeapon(int weaponId);
  static void SetCurrentlySelectedWeapon(int weaponId);
  static void SetLastSpawnedWeaponId(int weaponId);
  static void SetLastPlayedLevel(int level);
};

}  // namespace Utilities
