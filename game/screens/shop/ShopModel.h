#pragma once
// Models::ShopModel: the state of the shop screen.

#include <functional>
#include <string>

#include "game/foundation/Subject.h"

namespace Models {

class ShopModel {
 public:
  // Called by the screen manager before each opening: CanWatchAds = whether a rewarded video is
  // loaded now (the watch-ad buttons follow it).
  void Initialize();
  // Closes the shop screen; once it has closed the coin counter's shop group hides and
  // customCloseAction runs once.
  void Close();
  // A bought pack of the gacha page: its count goes to the rare cases (Case) or the keys (Key),
  // then the store's counters show the new counts. An id that is no pack adds nothing.
  void UnlockGachaCoin(const std::string& item);

  Utilities::Subject<bool> CanWatchAds{false};
  // Run when the shop closes.
  std::function<void()> customCloseAction;
};

}  // namespace Models
