/*
 * Checks how the player data survives from one run of the app to the next, within a single test
 * process. Each run is an engine with fresh state on a folder that stays the same until
 * UseNewFolder, so a second run finds what the first one stored. The backing and AutoSave are
 * chosen through two fields that Restart copies into the config, so they have to be set before a
 * run begins. What was really saved is read through a second store object, apart from the running
 * module.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The module bases first: sdk/core's managers open Toskel::Utilities, which the bases must not see.
#include "sdk/core/tests/ProbeModules.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/PlayerDataManager.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::GameUtilities {
namespace {

using Managers::PlayerDataManager;
using Models::DataType;
using Models::GameConfig;
using Models::PlayerData;
using Toskel::InitializationResult;
using Toskel::Managers::GlobalEventsManager;
using Toskel::testing::Error;
using Toskel::testing::LinesOf;

constexpr const char* kPreferenceEntry = "com.test.app_playerData";

// Runs of the app on one persistent-data folder. Each run has fresh process state, its own
// application version and the start-up settings the test chose.
class PlayerDataTest : public ::testing::Test {
 protected:
  PlayerDataTest() {
    static int made = 0;  // ctest runs each test in a process of its own, so the pid tells them apart
    root_ = std::filesystem::temp_directory_path() /
            ("sniper-player-data-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    UseNewFolder();
  }
  ~PlayerDataTest() override {
    // The run ends before its folder is deleted, so the engine does not shut down on data that is
    // already gone.
    run_.reset();
    std::filesystem::remove_all(root_);
  }

  // Later runs keep their data in a folder of their own, as on a new install.
  void UseNewFolder() {
    run_.reset();
    folder_ = root_ / std::to_string(++folders_);
    std::filesystem::create_directories(folder_);
  }

  // Replaces the running app: the old engine and its state are gone before the new ones are built.
  // It doesn't start the player data, so a test can act in between, as when it plants a damaged
  // entry.
  void Restart(std::string version = "1.0.0") {
    run_.reset();
    engine::ApplicationSettings settings;
    settings.identifier = "com.test.app";
    settings.version = std::move(version);
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/startup/tests/data";
    settings.dataPath = folder_.string();
    run_.emplace(settings);
    std::shared_ptr<GameConfig> config = Toskel::QVUtility::LoadConfig<GameConfig>();
    config->DataType = dataType;
    config->AutoSave = autoSave;
  }

  // A run of `version` that starts the player data; its result.
  InitializationResult Run(std::string version) {
    Restart(std::move(version));
    return Start();
  }
  // The result has to arrive during the WhenReady call, because the callback writes to a local
  // variable. If none came, the check fails and NotInitialized is returned.
  static InitializationResult Start() {
    std::optional<InitializationResult> result;
    PlayerDataManager::Instance().Initialize();
    PlayerDataManager::Instance().WhenReady([&](InitializationResult reported) { result = reported; });
    EXPECT_TRUE(result.has_value());
    return result.value_or(InitializationResult::NotInitialized);
  }

  // The store as its backing keeps it now, opened a second time.
  std::shared_ptr<KordinModule::Kordin> SavedStore() const {
    // Opening the store anew leaves out changes the running module holds in memory only, which is
    // how the tests tell saved from unsaved.
    if (dataType == DataType::PersistentData) return KordinModule::Kordin::PersistentPath("playerData");
    return KordinModule::Kordin::PlayerPrefs(kPreferenceEntry);
  }
  bool FileExists() const { return std::filesystem::exists(folder_ / "playerData.kordin"); }
  static bool PreferenceExists() { return engine::StoredPreferences::Current().HasKey(kPreferenceEntry); }

  DataType dataType = DataType::PlayerPrefs;
  bool autoSave = true;
  engine::LogCapture capture;

 private:
  // The state is declared before the engine, so it is built first and destroyed last.
  struct AppRun {
    explicit AppRun(const engine::ApplicationSettings& settings) : engine(settings) {}
    Toskel::testing::FreshState fresh;
    engine::Engine engine;
  };

  std::filesystem::path root_;
  std::filesystem::path folder_;
  int folders_ = 0;
  std::optional<AppRun> run_;
};

TEST_F(PlayerDataTest, FirstRunsUpdatesAndDowngradesFromTheStoredVersion) {
  struct Case {
    std::optional<const char*> previous;  // the version of the run before; none: a new install
    const char* running;
    bool first;
    std::optional<std::string> updatedFrom;
  };
  // Parts compare as numbers, so 1.9 to 1.10 is an update although text order would say otherwise.
  // A missing part ranks below a zero, which makes 1.2 to 1.2.0 an update too, while going from
  // 1.4 down to 1.3 is none. The earlier version is reported in its parsed form: 01.2 comes back
  // as 1.2.
  const Case cases[] = {
      {{}, "1.3", true, {}},
      {"1.2", "1.3", false, "1.2"},
      {"1.3", "1.3", false, {}},
      {"1.4", "1.3", false, {}},
      {"1.9", "1.10", false, "1.9"},
      {"1.2", "1.2.0", false, "1.2"},
      {"1.2.0.0", "1.2.0.1", false, "1.2.0.0"},
      {"01.2", "1.3", false, "1.2"},
      // Versions that are no numbers of two to four parts tell no update, and never hide a new install.
      {{}, "1.3b", true, {}},
      {"1.2", "1.3b", false, {}},
      {"1.3b", "1.4", false, {}},
      {"1", "2", false, {}},
      {"1.2.3.4", "1.2.3.4.5", false, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.previous.value_or("new install")) + " -> " + test.running);
    // Without a new folder the version stored by the previous case would count as the run before.
    UseNewFolder();
    if (test.previous) {
      ASSERT_EQ(Run(*test.previous), InitializationResult::Initialized);
    }
    ASSERT_EQ(Run(test.running), InitializationResult::Initialized);
    bool first = false;
    EXPECT_TRUE(PlayerData::TryGetFirstSession(first));
    EXPECT_EQ(first, test.first);
    EXPECT_EQ(PlayerData::FirstSession(), test.first);
    EXPECT_EQ(PlayerData::IsGameUpdated(), test.updatedFrom.has_value());
    EXPECT_EQ(PlayerData::PreviousVersion(), test.updatedFrom);
    // The store already says false here, even when this run is the first session: the stored flag
    // serves the next run. The version is stored as written, so 1.3b stays 1.3b. The defaults
    // passed, none and true, differ from the expected values, so a missing key fails.
    std::shared_ptr<KordinModule::Kordin> saved = SavedStore();
    EXPECT_EQ(saved->Get<std::string>(PlayerData::kAppVersionKey, "none"), test.running);
    EXPECT_FALSE(saved->Get<bool>(PlayerData::kFirstSessionKey, true));
  }
}

TEST_F(PlayerDataTest, EachBackingIsWrittenAtOnceWithAutoSaveAndOnTheGlobalSaveEventWithout) {
  struct Case {
    DataType dataType;
    bool autoSave;
  };
  const Case cases[] = {{DataType::PlayerPrefs, true},
                        {DataType::PlayerPrefs, false},
                        {DataType::PersistentData, true},
                        {DataType::PersistentData, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.dataType == DataType::PlayerPrefs ? "stored preference" : "file") +
                 (test.autoSave ? ", AutoSave" : ", no AutoSave"));
    dataType = test.dataType;
    autoSave = test.autoSave;
    UseNewFolder();
    ASSERT_EQ(Run("1.3"), InitializationResult::Initialized);
    const bool preference = test.dataType == DataType::PlayerPrefs;
    auto written = [&] { return preference ? PreferenceExists() : FileExists(); };
    // The start itself writes the version and the first-session flag, so with AutoSave the backing
    // exists before the test sets anything.
    EXPECT_EQ(written(), test.autoSave);
    PlayerData::SetLevel(4);
    GlobalEventsManager::Save().Raise();
    EXPECT_TRUE(written());
    // The default of 0 is neither the stored 4 nor the level of 1 for a player without one, so a
    // missing key can't pass.
    EXPECT_EQ(SavedStore()->Get<std::uint64_t>(PlayerData::kLevelKey, 0), 4u);
    EXPECT_FALSE(preference ? FileExists() : PreferenceExists());  // only the chosen backing

    ASSERT_EQ(Run("1.3"), InitializationResult::Initialized);
    EXPECT_FALSE(PlayerData::FirstSession());
    EXPECT_EQ(PlayerData::Level(), 4u);
  }
}

TEST_F(PlayerDataTest, ADamagedStoreFailsTheStartAndIsUsedEmptyWithoutDetection) {
  Restart("1.3");
  engine::StoredPreferences::Current().SetString(kPreferenceEntry, "this is no store");
  EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);
  EXPECT_EQ(LinesOf(capture, "PlayerDataManager"), std::vector{Error("Error loading kordin: CorruptedFile")});
  // Begins as true so that the false below has to come from the call, which returns true even
  // after a failed start.
  bool first = true;
  EXPECT_TRUE(PlayerData::TryGetFirstSession(first));
  EXPECT_FALSE(first);
  EXPECT_FALSE(PlayerData::IsGameUpdated());
  EXPECT_FALSE(PlayerDataManager::Has(PlayerData::kAppVersionKey));
  EXPECT_EQ(PlayerData::Level(), 1u);
  // The module still works on an empty store, and with AutoSave this write replaces the damaged
  // entry.
  PlayerData::SetLevel(2);
  EXPECT_EQ(SavedStore()->Get<std::uint64_t>(PlayerData::kLevelKey, 0), 2u);

  // A later start reports again without opening the store a second time; the first result counts.
  capture.Clear();
  EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);
  EXPECT_FALSE(capture.ContainsFragment("deserialization"));
  EXPECT_TRUE(LinesOf(capture, "PlayerDataManager").empty());
}

TEST_F(PlayerDataTest, BeforeTheStartEveryOperationSaysSoAndTheFirstSessionIsNotToBeRead) {
  Restart("1.3");
  EXPECT_EQ(PlayerData::Level(), 1u);
  PlayerData::SetLevel(3);
  EXPECT_FALSE(PlayerDataManager::Has("Level"));
  PlayerDataManager::Remove("Level");
  PlayerData::SaveManually();
  // Five calls give five errors in call order; the two reads fall back to 1 and false.
  EXPECT_EQ(LinesOf(capture, "PlayerDataManager"),
            (std::vector{Error("Kordin is null, returning defaultValue for Level"), Error("Kordin is null, couldn't save Level"),
                         Error("Kordin is null, returning false for Level"), Error("Kordin is null, couldn't remove Level"),
                         Error("Kordin is null, couldn't save kordin")}));
  bool first = true;
  EXPECT_FALSE(PlayerData::TryGetFirstSession(first));
  EXPECT_FALSE(first);
  // Caught by hand because the text of the exception is checked as well as its type.
  try {
    (void)PlayerData::FirstSession();
    ADD_FAILURE() << "FirstSession was read before the start";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Attempted to access PlayerData.FirstSession before initialization!");
  }
}

TEST_F(PlayerDataTest, TheLevelStartsAtOneAndReadsEveryStoredIntegerKind) {
  ASSERT_EQ(Run("1.3"), InitializationResult::Initialized);
  EXPECT_EQ(PlayerData::Level(), 1u);
  PlayerData::SetLevel(7);
  EXPECT_EQ(PlayerData::Level(), 7u);
  PlayerDataManager::Set(PlayerData::kLevelKey, std::int32_t{12});  // as earlier builds kept it
  EXPECT_EQ(PlayerData::Level(), 12u);
  capture.Clear();
  // A value that is no integer is not converted: the level reads as 1 and an error is logged.
  PlayerDataManager::Set(PlayerData::kLevelKey, "twelve");
  EXPECT_EQ(PlayerData::Level(), 1u);
  EXPECT_EQ(LinesOf(capture, "PlayerDataManager"),
            std::vector{Error("The stored Level is System.String, not a level number; reading 1.")});

  // Removing reaches the saved form with the next save, not before.
  PlayerData::SetLevel(5);
  // Takes effect with the next Run, not at once, so the 5 set above is still written by AutoSave.
  autoSave = false;
  ASSERT_EQ(Run("1.3"), InitializationResult::Initialized);
  PlayerDataManager::Remove(PlayerData::kLevelKey);
  EXPECT_EQ(PlayerData::Level(), 1u);
  EXPECT_EQ(SavedStore()->Get<std::uint64_t>(PlayerData::kLevelKey, 0), 5u);
  PlayerDataManager::Save();
  EXPECT_FALSE(SavedStore()->Has(PlayerData::kLevelKey));
}

}  // namespace
}  // namespace QuillmoorGames::GameUtilities
