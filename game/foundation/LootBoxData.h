#pragma once
// The loot box that the loot-box screen grants every few levels, and its claim.
//
//   Models::WeaponLootBox box;
//   box.rewardId = "3"; box.adRewardId = "5"; box.rewardedAt = 10;
//   box.CollectWithAd();            // after a rewarded ad or a spent ticket
//
// Weapon and armor boxes add `quantity` of their item when none is owned (an owned item is not
// added again) and never select it; an armor box then writes the Error "Item with id "<id>" cannot
// be selected because it is not a shop item!" when the shop's catalogue does not list it. A gacha
// box's ad claim grants cases and a key by its code ("200": 3 common cases, "300": 2 uncommon, "400":
// 1 rare, each with 1 key; any other code nothing) and then lights the hub map's badge; its plain
// claim grants nothing.
//
// The shop catalogue and the map badge belong to the screens: they hand them in through
// LootBoxLinks (per engine) when they start. Main thread.

#include <functional>
#include <string>
#include <string_view>

namespace Models {

// What loot boxes need of the screens, set by them.
struct LootBoxLinks {
  // Whether the shop's catalogue lists an item id; unset: nothing is checked.
  std::function<bool(std::string_view itemId)> isShopItem;
  // Lights the hub map's notification badge; unset: nothing to light.
  std::function<void()> showMapNotification;

  // The current engine's links.
  static LootBoxLinks& Current();
};

class LootBoxData {
 public:
  virtual ~LootBoxData() = default;

  std::string rewardId;    // granted by a plain claim
  std::string adRewardId;  // granted by a claim with a rewarded ad
  int rewardedAt = 0;      // the level at which the box is due
  int quantity = 1;

  virtual void Collect() = 0;
  virtual void CollectWithAd() = 0;
};

class WeaponLootBox : public LootBoxData {
 public:
  void Collect() override;
  void CollectWithAd() override;
};

class ArmorLootBox : public LootBoxData {
 public:
  void Collect() override;
  void CollectWithAd() override;

 private:
  void Claim(const std::string& itemId) const;
};

class GachaLootBox : public LootBoxData {
 public:
  void Collect() override;
  void CollectWithAd() override;
};

}  // namespace Models
