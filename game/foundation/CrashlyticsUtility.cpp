/*
 * Turns each value into text and hands it to Crashlytics under a fixed key. The setters go through
 * Attach, so the vendor call sits in one place.
 */
#include "game/foundation/CrashlyticsUtility.h"

#include "platform/standins/firebase/Crashlytics.h"

namespace Utilities {

namespace {

void Attach(std::string_view key, const std::string& value) {
  vendor::firebase::Crashlytics::SetCustomKey(std::string(key), value);
}

}  // namespace

// The key here is PlayerInitializeRecovered, which differs from the method's name; look for that
// key in a report.
void CrashlyticsUtility::SetInvalidWeaponIdRecovered(bool state) {
  Attach(PlayerInitializeRecovered, state ? "true" : "false");
}
void CrashlyticsUtility::SetPreviouslySelectedWeapon(int weaponId) {
  Attach(PreviouslySelectedWeapon, std::to_string(weaponId));
}
void CrashlyticsUtility::SetCurrentlySelectedWeapon(int weaponId) {
  Attach(CurrentlySelectedWeapon, std::to_string(weaponId));
}
void CrashlyticsUtility::SetLastSpawnedWeaponId(int weaponId) { Attach(LastSpawnedWeaponId, std::to_string(weaponId)); }
void CrashlyticsUtility::SetLastPlayedLevel(int level) { Attach(LastPlayedLevel, std::to_string(level)); }

}  // namespace Utilities
