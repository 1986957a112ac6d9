#pragma once
// Managers::ShopControls: grants the no-ads state (a league's no-ads reward, the start-up repair
// of claimed rewards).
//
//   Managers::ShopControls::Instance()->InvokeNoAdsBought();
//
// Main thread only.

#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

class ShopControls : public Utilities::SingletonBehaviour<ShopControls> {
 public:
  static void DeclareFields(engine::FieldList<ShopControls>&) {}

  // Stores the purchase (PlayerData NoAdsPurchased), adds the ads settings' no-ads item when the
  // inventory lacks it (the ads module switches its no-ads state on for it), re-applies the loaded
  // level's in-game ad placements, hides and destroys the banner, and hides the banner frame's
  // outline. Twice is the same as once.
  void InvokeNoAdsBought();
};

}  // namespace Managers
