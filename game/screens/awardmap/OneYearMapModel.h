#pragma once
// Models::OneYearMapModel: the event award map's state and claims. The page state (the catalogue's
// weapon, armor and gacha entries that have an item) is built once, with the model.
//
// A claim (ButtonClick on a cell button whose milestone is reached and whose item the inventory
// does not hold) grants the item: an award weapon ("Award" tag) at once; a special award armor
// ("SpecialAward" tag) for a rewarded ticket, or else for a rewarded ad
// ("SpecialAwardBuyItemWithRewardShow"; nothing without one). The grant puts the item into the
// inventory, marks its cell owned, equips it and opens the shop on it.
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "game/foundation/Subject.h"
#include "game/screens/shop/ShopManager.h"
#include "platform/base/Signal.h"
#include "platform/engine/Component.h"
#include "platform/ui/Selectable.h"

namespace ViewModels {
class OneYearMapViewModel;
}

namespace Models {

class OneYearMapModel {
 public:
  static constexpr const char* kAwardTag = "Award";
  static constexpr const char* kSpecialAwardTag = "SpecialAward";
  static constexpr const char* kSpecialAwardPlacement = "SpecialAwardBuyItemWithRewardShow";

  struct OneYearPageState {
    std::vector<ShopItemModel*> Bundles;
    // Names the catalogue's key collection, not an item: no entry is unlocked under it.
    std::string awardId;
    friend bool operator==(const OneYearPageState&, const OneYearPageState&) = default;
  };

  // Takes the award map's view model from the screen registry and builds the page state from the
  // scene's catalogue.
  OneYearMapModel();

  // Raised on each claim; for whoever wants to know.
  static engine::Sink<void(const std::string&)> ItemUnlocked();
  static engine::Sink<void(Enumerations::ShopItemCategory, const std::string&)> ItemSelected();

  void ButtonClick(engine::ui::Button* button);
  void BuyAwardButton(engine::ui::Button* button);
  void BuySpecialAwardButton(engine::ui::Button* button);
  // Each time a rewarded video has loaded while the award map listens: the shop's two watch-ad
  // buttons show exactly when the shop's current item is not owned.
  void AdControls_RewardedVideoLoaded();
  // Stops listening for loaded rewarded videos (the map closes).
  void StopListeningForLoadedVideos();
  // Closes the map; CloseAction is not run.
  void Close();

  engine::Ref<ViewModels::OneYearMapViewModel> viewModel;
  Utilities::Subject<OneYearPageState> CurrentState;
  // The category of the last claim.
  Enumerations::ShopItemCategory Category = Enumerations::ShopItemCategory::SniperGun;
  // Stored by the screen manager; the screen closes without running them.
  std::function<void()> CloseAction;
  std::function<void()> customCloseAction;

 private:
  void Grant(engine::Ref<engine::ui::Button> button, const std::string& itemId, Enumerations::ShopItemCategory category);

  engine::ScopedConnection videoLoaded_;
};

}  // namespace Models
