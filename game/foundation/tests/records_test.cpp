/*
 * Checks that the game's data records load with the right types, values and references. Most come
 * through BuiltinResources from a content folder given to the engine, and the item settings from
 * scene JSON parsed in the test. The log is captured beside each load of test data, because a bad
 * entry is reported there while the load itself gives null or goes on without it. The settings
 * test also follows one shipped asset into the SDK's remote settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/CrossPromoItem.h"
#include "game/foundation/ItemData.h"
#include "game/foundation/ItemManager.h"
#include "game/foundation/LeagueData.h"
#include "game/foundation/ManualRemoteConfigSettings.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/core/testing/FreshState.h"

namespace {

// Settings for an engine whose content root is the given folder, relative to the source directory.
// A test can so load either its own data or the content that ships.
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
  // Larger than a signed 32-bit integer can hold (2,147,483,647), so a narrower field would fail
  // here.
  EXPECT_EQ(good->appID, 4'000'000'000);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  // The refusal happens at load: the caller gets null and not an entry with a bad name. The log
  // held no error before this, so the message belongs to this load.
  EXPECT_EQ(engine::BuiltinResources::Load<Models::CrossPromoItem>("CrossPromo/Coin"), nullptr);
  EXPECT_TRUE(log.ContainsFragment("promoName \"Coin\" is a player record key"));
}

TEST(RecordsTest, ItemAndLeagueRecordsReadTheirFields) {
  engine::Engine engine(Content("game/foundation/tests/data"));
  engine::LogCapture log;
  // Loaded through the base type, yet the object must be the derived LeagueItem, so the record's
  // own type decides what is created.
  auto rank = engine::BuiltinResources::Load<Models::LeagueData>("League/Rank3");
  ASSERT_TRUE(rank) << log.Count(engine::LogType::Error);
  EXPECT_NE(std::dynamic_pointer_cast<Models::LeagueItem>(rank), nullptr);
  EXPECT_EQ(rank->rankID, 3);
  EXPECT_EQ(rank->leagueTresholdXp, 400);
  ASSERT_TRUE(rank->adReward);
  EXPECT_EQ(rank->adReward.get()->gatchBoxType, Models::GatchBoxType::Uncommon);
  EXPECT_EQ(rank->battlePassReward.get()->category, Models::LeagueRewardItemCategory::Coin);

  // Follows two references, from the rank to its reward and from there to the item, which is then
  // cast down from the general item type to the weapon.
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
  // Checked last, so that it also covers the records reached through the references above.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST(RecordsTest, TheVictoryScreensSettingsShipWithTheirRemoteKeysAndGoToTheRemoteSettings) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::Engine engine(Content("content"));
  std::vector<std::shared_ptr<engine::SettingsAsset>> registered;
  // The handler must be in place before Inject, which passes the settings to it. It only collects
  // them here, in place of a real remote source.
  QuillmoorGames::Toskel::RemoteConfigRegistration::Install(
      [&](std::shared_ptr<engine::SettingsAsset> config) { registered.push_back(std::move(config)); });
  ManualRemoteConfigSettings::Inject();
  ASSERT_EQ(registered.size(), 1u);
  auto settings = std::dynamic_pointer_cast<ManualRemoteConfigSettings>(registered[0]);
  ASSERT_TRUE(settings);
  // Compares pointers, not contents: remote values written to a second copy would never reach a
  // reader that loads by path.
  EXPECT_EQ(settings, engine::BuiltinResources::Load<ManualRemoteConfigSettings>(ManualRemoteConfigSettings::kPath))
      << "the victory screen reads the instance the remote settings fill";
  // Only the sum is checked, so either of the two may be 0 by itself.
  EXPECT_GT(settings->levelShowIndex + settings->moreIndex, 0) << "the multiplier bar's period";

  using QuillmoorGames::CavishModule::Attributes::RemoteSettingAttribute;
  std::map<std::string, std::string> remoteKeys;
  // Fields without the attribute are left out, so the comparison fails both when a field loses its
  // remote key and when another gains one.
  for (const engine::Field& field : settings->fields()) {
    if (const auto* remote = field.Attribute<RemoteSettingAttribute>()) remoteKeys[field.name()] = remote->Name();
  }
  // Two fields go by a different remote name: rewardShow is "hitRewardShow" and levelShowIndex is
  // "levelIndex". Renaming a field must leave its remote key as it is.
  const std::map<std::string, std::string> expected = {{"showStartMenu", "showStartMenu"},
                                                       {"showMap", "showMap"},
                                                       {"rewardShow", "hitRewardShow"},
                                                       {"levelShowIndex", "levelIndex"},
                                                       {"moreIndex", "moreIndex"}};
  EXPECT_EQ(remoteKeys, expected);
}

}  // namespace

namespace {

TEST(RecordsTest, ItemSettingsAreReadPerKindFromTheSceneFile) {
  engine::Engine engine;
  engine::LogCapture log;
  // "Grenade" is no item kind. It must be logged and passed over without spoiling the "SniperGun"
  // entry beside it.
  const engine::Json document = engine::Json::parse(R"({ "objects": [ { "name": "Items", "components": [
    { "type": "ItemManager", "fields": { "itemSettings": {
      "SniperGun": { "defaultWeaponId": "0", "defaultArmorId": "100", "rotationSpeed": 30 },
      "Grenade": { "defaultWeaponId": "9" } } } } ] } ] })");
  auto file = engine::ObjectFile::Read(document, "Items.json");
  ASSERT_TRUE(file);
  engine::SceneObject root = engine::Instantiate(*file);
  auto* manager = root.FindComponent<Managers::ItemManager>();
  ASSERT_NE(manager, nullptr);
  const Models::ItemSettings* gun = manager->GetItemSettings(Models::ItemType::SniperGun);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->defaultWeaponId, "0");
  EXPECT_FLOAT_EQ(gun->rotationSpeed, 30.0f);
  // A kind the file doesn't list gives null and not default settings, so callers have to check the
  // result.
  EXPECT_EQ(manager->GetItemSettings(Models::ItemType::Armor), nullptr);
  EXPECT_TRUE(log.ContainsFragment("no item kind is named 'Grenade'"));
}

}  // namespace
