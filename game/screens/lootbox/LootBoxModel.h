#pragma once
// Models::LootBoxModel: the state of the loot-box progress screen after a victory.
//
//   Models::LootBoxModel::LootBox(previousFill, newFill, box);   // fills the screen and opens it

#include <memory>
#include <string>

#include "game/foundation/LootBoxData.h"
#include "game/foundation/Subject.h"

namespace Models {

class LootBoxModel {
 public:
  // Does nothing without a box. Otherwise fills the loot-box screen's model for `lootBox` (its
  // reward code, the bar at `progressPrevious`, the claim-with-ad buttons when `progressNow` is 1
  // within a relative tolerance, whether a rewarded video is loaded, whether the reward is owned
  // already) and opens the screen.
  static void LootBox(float progressPrevious, float progressNow, std::shared_ptr<LootBoxData> lootBox);

  // The inventory holds the box's ad reward already.
  bool rewardIsAlreadyUnlocked = false;
  // The bar's fill, 0..1.
  Utilities::Subject<float> FillPercentage{0.0f};
  // The box's adRewardId.
  Utilities::Subject<std::string> RewardId{std::string()};
  // The bar ends full on this visit: the claim buttons show.
  Utilities::Subject<bool> ShowAdContainer{false};
  Utilities::Subject<bool> CanWatchAd{false};
  // A claim is in progress.
  Utilities::Subject<bool> Locked{false};
  // The box on screen.
  std::shared_ptr<LootBoxData> rewardedLootBox;
  // The box may still be claimed or left.
  bool lootboxValid = false;
};

}  // namespace Models
