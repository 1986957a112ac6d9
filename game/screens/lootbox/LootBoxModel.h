#pragma once
// Models::LootBoxModel: the state of the loot-box progress screen after a victory.
//
//   Models::LootBoxModel::LootBox(previousFill, newFill, box);   // fills the screen and opens it
//   model.ClaimWithAd();   // a full box's content for a rewarded ticket or video, then on
//   model.Continue();      // the hub map and the next level
//
// A box is on screen from LootBox until Continue: it can be claimed at most once per visit.
// Main thread only.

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
  // already), shows the top bar's money and opens the screen; once it has opened the bar fills to
  // `progressNow`.
  static void LootBox(float progressPrevious, float progressNow, std::shared_ptr<LootBoxData> lootBox);

  // For a ticket (one is spent) or after a rewarded video ("LootBoxRewardShow"): the box's ad
  // reward, then Continue. Nothing once the box has been left; a video that can't show or fails
  // only unlocks the screen.
  void ClaimWithAd();
  // The way on (also the decline): behind a 1 s fade to black the level goes, the screen closes at
  // once and the game moves to the hub map and the next level.
  void Continue();
  // The shop or the gacha screen over this one; when it closes, the money shows and this screen
  // opens again with the same box, its bar where it stands.
  void OpenShop();
  void OpenGacha();
  void OnRewardedReadyStatusChanged(bool isReady) { CanWatchAd.Value(isReady); }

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
