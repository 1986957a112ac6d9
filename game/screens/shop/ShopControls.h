#pragma once
// Managers::ShopControls: grants the no-ads state (a league's no-ads reward, the start-up repair
// of claimed rewards).
//
//   Managers::ShopControls::Instance()->InvokeNoAdsBought();
//
// Main thread only.

#include "game/foundation/SingletonBehaviour.h"
#include "platform/base/Signal.h"

namespace Managers {

class ShopControls : public Utilities::SingletonBehaviour<ShopControls> {
 public:
  static void DeclareFields(engine::FieldList<ShopControls>&) {}

  // Raised with true once no-ads is granted.
  static engine::Sink<void(bool)> NoAdsBought();

  // Stores the purchase (PlayerData NoAdsPurchased), raises NoAdsBought(true), adds the ads
  // settings' no-ads item when the inventory lacks it, re-applies the current level's in-game ad
  // placements, and hides and destroys the banner.
  void InvokeNoAdsBought();
};

}  // namespace Managers
