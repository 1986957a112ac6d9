#pragma once
// The setting of the inventory tests: a temporary persistent-data folder, the engine reading
// tests/data, and runs of the app on them. Restart() ends the run (its stored preferences go to
// disk) and starts the next one with fresh process state, as the next start of the game would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/inventory/InventoryEntry.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::FendrelModule::testing {

class InventoryTest : public ::testing::Test {
 protected:
  InventoryTest() {
    static int made = 0;  // ctest runs each test in a process of its own, so the pid tells them apart
    folder_ = std::filesystem::temp_directory_path() /
              ("sniper-inventory-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(folder_);
    Restart();
  }
  ~InventoryTest() override {
    run_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Restart() {
    run_.reset();
    engine::ApplicationSettings settings;
    settings.identifier = "com.test.app";
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/inventory/tests/data";
    settings.dataPath = folder_.string();
    run_.emplace(settings);
  }

  engine::Engine& engine() { return run_->engine; }

  // Starts the module the way the start-up chain does; it reports at once.
  static void Start() {
    Fendrel::Instance().Initialize();
    ASSERT_TRUE(Fendrel::Instance().Ready());
  }

  // The store "fendrel" as saved: its "inventory" entries, read back as entries.
  static std::vector<InventoryEntry> Saved() {
    std::vector<InventoryEntry> entries;
    auto store = KordinModule::Kordin::PlayerPrefs(std::string(Fendrel::DefaultKordinID));
    const auto stored = store->TryGet<KordinModule::StoredValue>(Fendrel::InventoryKey);
    const std::vector<KordinModule::StoredValue>* items = stored ? PayloadItems(stored.Value()) : nullptr;
    if (!items) return entries;
    for (const KordinModule::StoredValue& item : *items) {
      entries.push_back(EntryFromStoredValue(item).value_or(InventoryEntry{"<unreadable>", 0}));
    }
    return entries;
  }

  // Puts a saved inventory in place for the next run, as an earlier run would have left it.
  void SeedAndRestart(std::vector<KordinModule::StoredValue> items) {
    auto store = KordinModule::Kordin::PlayerPrefs(std::string(Fendrel::DefaultKordinID));
    store->Set(std::string(Fendrel::InventoryKey), PayloadOf(std::move(items)));
    EXPECT_TRUE(store->Save());
    Restart();
  }
  void SeedEntriesAndRestart(const std::vector<InventoryEntry>& entries) {
    std::vector<KordinModule::StoredValue> items;
    for (const InventoryEntry& entry : entries) items.push_back(ToStoredValue(entry));
    SeedAndRestart(std::move(items));
  }

  engine::LogCapture capture;

 private:
  // One run of the app: fresh singletons, then the engine (which goes first at the end).
  struct Run {
    explicit Run(const engine::ApplicationSettings& settings) : engine(settings) {}
    Toskel::testing::FreshState fresh;
    engine::Engine engine;
  };

  std::filesystem::path folder_;
  std::optional<Run> run_;
};

}  // namespace QuillmoorGames::FendrelModule::testing
