#pragma once
// What the shot and its camera write to the screens: the victory popup's head and one-shot money,
// the top bar's head-distance colour and its settings button. Each does nothing when the screen
// or its model is not there.

namespace shot {

void AddHeadMoney(int amount);
void AddOneShotMoney(int amount);
// The head-distance read-out in the colour of a hit.
void MarkHeadDistanceHit();
// The top bar's settings button shown or hidden.
void ShowSettingsButton(bool shown);

}  // namespace shot
