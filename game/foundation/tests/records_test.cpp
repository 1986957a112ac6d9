#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/CrossPromoItem.h"
#include "game/foundation/ItemData.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/ManualRemoteConfigSettings.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/core/module/RemoteSettingAttribute.h"

namespace {

engine::ApplicationSettings Content(const std::string& folder) {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/" + folder;
  return settings;
}

TEST(RecordsTest, ACrossPromotionEntryNamedAfterARecordKeyIsRefusedAtLoad) {
  engine::Engine engine(Content("game/foundation/tests/data"));
  engine::LogCapture log;
  auto good = engine::BuiltinResources::Load<Models::CrossPromoItem>("CrossPromo/TankWars");
  ASSERT_TRUE(good);
  EXPECT_EQ(static_cast<const std::string&>(good->promoName), "TankWars");
  EXPECT_EQ(good->appID, 4'000'000'000);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  EXPECT_EQ(engine::BuiltinResources::Load<Models::CrossPromoItem>("CrossPromo/Coin"), nullptr);
  EXPECT_TRUE(log.ContainsFragment("promoName \"Coin\" is a player record key"));
}

TEST(RecordsTest, ItemAndLeagueRecordsReadTheirFields) {
  engine::Engine engine(Content("game/foundation/tests/data"));
  engine::LogCapture log;
  auto rank = engine::BuiltinResources::Load<Models::LeagueData>("League/Rank3");
  ASSERT_TRUE(rank) << log.Count(engine::LogType::Error);
  EXPECT_NE(std::dynamic_pointer_cast<Models::LeagueItem>(rank), nullptr);
  EXPECT_EQ(rank->rankID, 3);
  EXPECT_EQ(rank->leagueTresholdXp, 400);
  ASSERT_TRUE(rank->adReward);
  EXPECT_EQ(rank->adReward.get()->gatchBoxType, Models::GatchBoxType::Uncommon);
  EXPECT_EQ(rank->battlePassReward.get()->category, Models::LeagueRewardItemCategory::Coin);

  auto weapon = std::dynamic_pointer_cast<Models::WeaponItem>(rank->reward.get()->rewardItem.get());
  ASSERT_TRUE(weapon);
  EXPECT_EQ(weapon->Id(), "3");
  EXPECT_EQ(weapon->itemType, Models::ItemData::Type::adItem);
  EXPECT_EQ(weapon->rewardValue, 3);
  EXPECT_EQ(weapon->levelVision, Models::Visions::TrijiconThermal);
  EXPECT_EQ(weapon->zoomType, Models::ZoomMecanicType::newType);
  EXPECT_FLOAT_EQ(weapon->gunStability, 1.5f);
  EXPECT_EQ(weapon->gunDamege, 90);
  EXPECT_EQ(weapon->gunAmmo, 5);
  EXPECT_EQ(weapon->zoomValue, 8);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST(RecordsTest, TheVictoryScreensSettingsShipWithTheirRemoteKeys) {
  engine::Engine engine(Content("content"));
  auto settings = engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath);
  ASSERT_TRUE(settings);
  EXPECT_GT(settings->levelShowIndex + settings->moreIndex, 0) << "the multiplier bar's period";

  using QuillmoorGames::CavishModule::Attributes::RemoteSettingAttribute;
  std::map<std::string, std::string> remoteKeys;
  for (const engine::Field& field : settings->fields()) {
    if (const auto* remote = field.Attribute<RemoteSettingAttribute>()) remoteKeys[field.name()] = remote->Name();
  }
  const std::map<std::string, std::string> expected = {{"showStartMenu", "showStartMenu"},
                                                       {"showMap", "showMap"},
                                                       {"rewardShow", "hitRewardShow"},
                                                       {"levelShowIndex", "levelIndex"},
                                                       {"moreIndex", "moreIndex"}};
  EXPECT_EQ(remoteKeys, expected);
}

}  // namespace
