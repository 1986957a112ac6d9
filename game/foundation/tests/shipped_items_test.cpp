/*
 * Checks the shipped item files from two sides: that they load without complaint and match the
 * player's defaults, and that running the generator again reproduces them exactly. The first test
 * loads the content folder into ItemDatabase and looks up items, some by the ids PlayerData gives.
 * The second generates into a temporary folder, so the source tree is only read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

#include "game/foundation/ItemData.h"
#include "game/foundation/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/ItemDatabase.h"

namespace {

namespace fs = std::filesystem;
using QuillmoorGames::FendrelModule::ItemDatabase;

// A file that cannot be opened gives an empty string, so a missing shipped file shows as a
// difference from a generated one with content.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ShippedItemsTest, TheCatalogueHoldsThePlayersDefaultsWithTheRecordsStats) {
  QuillmoorGames::Toskel::testing::FreshState fresh;
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  engine::Engine engine(settings);
  // In place before Inject, so a complaint during loading is counted.
  engine::LogCapture log;
  ItemDatabase::Inject();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);

  auto weapon = ItemDatabase::Find<Models::WeaponItem>(Models::PlayerData::SelectedGun());
  ASSERT_TRUE(weapon) << "the default weapon";
  EXPECT_EQ(weapon->gunDamege, Models::PlayerData::GunDamage());
  EXPECT_FLOAT_EQ(weapon->gunStability, Models::PlayerData::GunStability());
  EXPECT_EQ(weapon->gunAmmo, Models::PlayerData::GunAmmo());
  EXPECT_TRUE(ItemDatabase::Find<Models::ArmorItem>(Models::PlayerData::SelectedArmor())) << "the default armor";
  EXPECT_TRUE(ItemDatabase::Find<Models::GachaItem>("1Case")) << "the gacha page's first entry";
  EXPECT_TRUE(ItemDatabase::Find("aa-Player-Coin")) << "the inventory's coin count";
}

TEST(ShippedItemsTest, TheShippedItemsAreWhatTheGeneratorWrites) {
  const fs::path source = SNIPER_SOURCE_DIR;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path copy = fs::temp_directory_path() / ("sniper-items-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy / "Resources/Config");
  fs::create_directories(copy / "Resources/Items");
  // The config goes in as input and is compared again at the end, so a change the generator makes
  // to it also fails the test.
  fs::copy_file(source / "content/Resources/Config/FendrelConfig.json", copy / "Resources/Config/FendrelConfig.json");
  const std::string command = std::string("\"") + SNIPER_CMAKE_COMMAND + "\" -DCONTENT=\"" + copy.string() +
                              "\" -P \"" + (source / "tools/items/GenerateItems.cmake").string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  int files = 0;
  for (const fs::directory_entry& written : fs::directory_iterator(copy / "Resources/Items")) {
    SCOPED_TRACE(written.path().filename().string());
    EXPECT_EQ(ReadAll(written.path()), ReadAll(source / "content/Resources/Items" / written.path().filename()));
    ++files;
  }
  // The loop sees just what was written, so the count catches a generator that writes too few or
  // too many files.
  EXPECT_EQ(files, 25);
  EXPECT_EQ(ReadAll(copy / "Resources/Config/FendrelConfig.json"),
            ReadAll(source / "content/Resources/Config/FendrelConfig.json"))
      << "run: cmake -P tools/items/GenerateItems.cmake";
  fs::remove_all(copy);
}

}  // namespace
