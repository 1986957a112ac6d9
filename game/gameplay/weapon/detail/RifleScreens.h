#pragma once
// What the rifle reads from and writes to the screens: the top bar's bullet count and range exit
// button, the defeat popup's rewarded continue and the shop's record of the selected weapon.

#include <string_view>

namespace weapon {

// The top bar's bullet count.
void ShowBulletCount(int count);
// Shows the top bar's shooting-range exit button.
void ShowRangeExitButton();
// Whether the current level is the shooting range.
bool OnShootingRange();
// Whether the player continued the level with a rewarded video; the mark is cleared.
bool TakeRewardedContinue();
// The zoom of a weapon in the shop; 0 when the shop has no such weapon.
int WeaponZoom(std::string_view itemId);
// The zoom of the player's selected weapon in the shop; 0 when the shop has no such weapon.
int SelectedWeaponZoom();

}  // namespace weapon
