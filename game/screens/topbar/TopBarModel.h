#pragma once
// Models::TopBarModel: what the heads-up bar shows during levels and over the hub map. Screens and
// gameplay write these values; the top bar's view model turns each change into widget updates.
//
//   auto& bar = *UIModule::Instance()->Get<ViewModels::TopBarViewModel>()->Model;
//   bar.Money.Value(Models::PlayerData::Coin());   // the coin counter counts to the new balance
//   bar.HeadDistanceIndicatorVisible.Value(true);  // hides itself again 2 s of game time later
//
// Main thread only.

#include <string>

#include "game/foundation/Subject.h"

namespace Models {

class TopBarModel {
 public:
  // The coin counter, counting to each new value.
  Utilities::Subject<int> Money{0};
  // The shooting range's coin counter, counting to each new value.
  Utilities::Subject<int> PolygonMoney{0};
  // The bullets left: the colour of both bullet counters (their texts come from the gun).
  Utilities::Subject<int> Bullet{0};
  // The level number shown, and whether the level indicator shows.
  Utilities::Subject<int> Level{0};
  Utilities::Subject<bool> LevelIndicatorVisible{false};
  // Whether the head-shot and distance read-out shows; it falls back to false 2 s after true.
  Utilities::Subject<bool> HeadDistanceIndicatorVisible{false};
  // Whether the settings button and the coin counter's shop group show; copied into ShowMoney.
  Utilities::Subject<bool> SettingsButtonState{true};
  // Whether the coin counter is slid open.
  Utilities::Subject<bool> ShowMoney{true};
  // Whether the touch-guide lines show.
  Utilities::Subject<bool> RightTouchLine{false};
  Utilities::Subject<bool> LeftTouchLine{false};
  // Whether the vision label shows, and its text.
  Utilities::Subject<bool> VisionButtonState{false};
  Utilities::Subject<std::string> VisionText{std::string()};

  // Opens the in-level settings popup, with no close callback.
  void OpenSettingsPopup();
  // Slides the coin counter open or closed: ShowMoney becomes its opposite.
  void OpenShop();
  // Opens the leave-the-range-early popup (the screen manager hides the range's coin panel first).
  void ClosePolygonLevel();
  // Applies the current level's vision mode to the scene through the top bar's view model.
  void VisionOpen();
};

}  // namespace Models
