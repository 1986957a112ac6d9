#pragma once
// Models::ShopModel: the state and the actions of the shop screen. It holds the page shown
// (weapons, armors, cases), the browsed entry of that page, whether the screen is blocked while a
// rewarded ad runs and whether one is loaded; its actions buy the browsed entry with coins, count
// rewarded ads (or tickets) towards an ad item or the unlockable step of an unlock ladder, open the
// case screen and close the shop. The screen's view model (ShopViewModel) binds to its values.
//
//   shop->Model->SelectedPage.Value(Enumerations::ShopItemCategory::Armor);   // the armor page
//   shop->Model->BuyButton();                                                 // buys the browsed one
//
// Browsing an owned weapon or armor equips it at once; browsing an open one that is not owned
// puts its texture on the player model until the shop closes. The page and the browsed entry are
// kept between openings. Main thread only; rewarded-ad results arrive as callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/Subject.h"
#include "game/screens/shop/ShopManager.h"
#include "platform/async/Lifetime.h"
#include "platform/base/Signal.h"

namespace Models {

class ShopModel {
 public:
  // The page's entries (the catalogue's own, in its search order) and the browsed entry's id. Two
  // states are equal when they hold the same list object and the same id.
  struct ShopPageState {
    std::shared_ptr<const std::vector<ShopItemModel*>> items;
    std::string selectedItemId;

    friend bool operator==(const ShopPageState&, const ShopPageState&) = default;
    // The entries, none for a state without a list.
    const std::vector<ShopItemModel*>& Items() const;
  };

  // Opens on the weapon page at the equipped weapon.
  ShopModel();
  ~ShopModel();
  ShopModel(const ShopModel&) = delete;
  ShopModel& operator=(const ShopModel&) = delete;

  // At every opening: follows the rewarded ad's loaded state and its next load, and makes both
  // unlock-with-ad buttons non-interactable until the view binds.
  void Initialize();
  // Stops following the rewarded ad's loaded state.
  void Dispose();

  // Buys the browsed entry with coins; an entry of type gachaItem or purchaseItem is not sold.
  void BuyButton();
  // Buys the browsed entry (`itemID` is not used), owns and equips it and refreshes the screen; a
  // failed purchase changes nothing.
  void UnlockItem(const std::string* itemID);
  // One rewarded ad (or ticket) towards the browsed ad item; enough of them grant and equip it.
  void UnlockItemWithAd();
  // One rewarded ad (or ticket) towards the unlockable step of the browsed page's ladder.
  void UnlockLockItemWithAd();
  // Counts one ad on `selectedItem`'s ladder step; once the step has its ads the item opens (it
  // can then be bought) and the ladder moves on. An entry without a step counts nothing.
  void UnlockItemAfterWatch(ShopItemModel& selectedItem, std::vector<LockShopItemwAdsModel>& itemList);
  // Marks `lockitem` unlocked and makes the step after it unlockable, needing one ad more.
  void NextlockedItem(LockShopItemwAdsModel* lockitem, std::vector<LockShopItemwAdsModel>& itemList);
  // Adds a coin pack's keys or rare cases to the player record.
  void UnlockGachaCoin(const std::string& item);
  // Buys a pack and adds its keys or rare cases.
  void UnlockGacha(const std::string& item);
  // Opens the case screen; when it closes the shop opens again with the money shown.
  void GachaOpen();
  // Restores the equipped items on the player model, switches the player cameras on again and
  // closes the screen; once closed, the money is hidden and customCloseAction runs once.
  void Close();

  // The rewarded ad's handlers.
  void OnRewardedVideoStatusChanged();
  void AdControls_RewardedVideoLoaded();

  // Whether the browsed entry is owned.
  bool IsUnlocked() const;
  // Whether the browsed entry is open and the coins cover it.
  bool CanUnlock() const;

  Utilities::Subject<Enumerations::ShopItemCategory> SelectedPage{Enumerations::ShopItemCategory::SniperGun};
  Utilities::Subject<ShopPageState> CurrentState;
  Utilities::Subject<bool> CanWatchAds{false};
  Utilities::Subject<bool> Locked{false};
  // Raised after an item was bought or unlocked and equipped.
  engine::Sink<void()> ItemUnlockedAndSelected() { return itemUnlockedAndSelected_; }
  // Run once after the screen has closed, then cleared.
  std::function<void()> customCloseAction;

  void OnSelectedPageSetOrUpdated(bool init, const Enumerations::ShopItemCategory& value);
  void OnCurrentPageSetOrChanged(bool init, const ShopPageState& value);

 private:
  // The catalogue's entry of the browsed id, none when it has none.
  ShopItemModel* BrowsedEntry() const;
  // The ad (or ticket) step of both unlock-with-ad paths: `counted` runs at once after a ticket,
  // or on the ad's success; a failed ad only clears Locked.
  void WatchOrSpendTicket(const char* placement, bool lockedItemBadge, std::function<void()> counted);
  void SubscribeLoaded();
  void RefreshScreen();

  engine::Signal<void()> itemUnlockedAndSelected_;
  engine::ScopedConnection statusChanged_;
  // One per subscription to the rewarded ad's next load; each runs once and removes itself.
  std::vector<std::pair<std::uint64_t, engine::ScopedConnection>> loaded_;
  std::uint64_t nextLoaded_ = 0;
  engine::Lifetime lifetime_;  // last: the ad callbacks go quiet before the rest goes
};

}  // namespace Models
