#pragma once
// Screens::range: what the shooting range's popups share: the visit's coins, the top bar, the way
// out of the range (the interstitial and the attribution event of leaving, then the level gone and
// the hub map), and a real-time delay on a popup's view model.

#include <functional>

#include "game/screens/topbar/TopBarModel.h"
#include "game/screens/topbar/TopBarView.h"
#include "platform/engine/Routine.h"

namespace Screens::range {

// The coins won in the visit (TargetsManager's caseCoin; 0 without one), and setting them.
int Coins();
void SetCoins(int coins);
// The gun's magazine count; 0 without a rifle.
int Clip();
// The top bar's model, or none.
Models::TopBarModel* TopBar();
// Leaving starts: the interstitial "PolygonLevel_Completed" unless the hub map's range tutorial
// panel is up, and AnnounceLeavingEvent.
void AnnounceLeaving();
// The attribution event "hb4rnx" of leaving the range, straight to the attribution vendor.
void AnnounceLeavingEvent();
// The top bar's widgets, or none.
Views::TopBarView* TopBarView();
// Hides the map's range tutorial panel.
void HideTutorialPanel();
// Leaving ends: the range level goes, the popup closes at once (`closeImmediate`), the enemies are reset and the game
// goes back through the hub map.
void Leave(const std::function<void()>& closeImmediate);
// `callback` after `seconds` of real time.
engine::Routine Delayed(float seconds, std::function<void()> callback);

}  // namespace Screens::range
