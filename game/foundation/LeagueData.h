#pragma once
// The league's records, settings assets of the game's content: one LeagueItem per rank, each with
// its reward, its reward for a rewarded ad and its second-track reward.

#include <string>

#include "game/foundation/ItemData.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/render/Texture.h"

namespace Models {

// What a league reward grants (RankItemElement pays it). A bundle offer grants nothing.
enum class LeagueRewardItemCategory {
  SniperGun = 0,
  Armor = 1,
  Key = 2,
  Box = 3,
  Coin = 4,
  NoAds = 5,
  ShootingRange = 6,
  RewardedTicket = 7,
  GoldenBullet = 8,
  MissionsReward = 9,
  BundleOffer = 10,
};

enum class GatchBoxType { None = 0, Common = 1, Uncommon = 2, Rare = 3 };

class LeagueReward : public engine::SettingsAsset {
 public:
  LeagueRewardItemCategory category = LeagueRewardItemCategory::SniperGun;
  GatchBoxType gatchBoxType = GatchBoxType::None;
  int amount = 0;
  engine::AssetRef<engine::render::Sprite> rewardImage;
  std::string rewardName;
  engine::AssetRef<ItemData> rewardItem;  // the weapon or armor of such a reward

  static void DeclareFields(engine::FieldList<LeagueReward>& fields);
};

class LeagueAdReward : public LeagueReward {
 public:
  static void DeclareFields(engine::FieldList<LeagueAdReward>& fields);
};

class LeagueBattlePass : public LeagueReward {
 public:
  static void DeclareFields(engine::FieldList<LeagueBattlePass>& fields);
};

class LeagueData : public engine::SettingsAsset {
 public:
  int rankID = 0;  // its decimal text is what the player record's claimed-reward lists hold
  int leagueOrder = 0;
  int parentRankOrderID = 0;  // not read
  std::string leagueName;     // also a localization key
  // The rank's XP step: the steps of the ranks up to this one, in rank order, add up to the
  // all-time XP at which it is reached.
  int leagueTresholdXp = 0;
  engine::AssetRef<engine::render::Sprite> leagueImage;
  engine::AssetRef<engine::ObjectFile> leagueBadgeTemplate;
  engine::AssetRef<LeagueReward> reward;
  bool hasAdRewardedItem = false;
  engine::AssetRef<LeagueAdReward> adReward;
  engine::AssetRef<LeagueBattlePass> battlePassReward;

  static void DeclareFields(engine::FieldList<LeagueData>& fields);
};

class LeagueItem : public LeagueData {
 public:
  static void DeclareFields(engine::FieldList<LeagueItem>& fields);
};

}  // namespace Models
