/*
 * Checks a store of typed preferences that lives in memory and can be saved to an SQLite file.
 * Setting or deleting a key changes memory; Save or the destructor writes the file, so the inner
 * blocks that end a store's life are steps of the tests. Each test has a temporary folder of its
 * own and can look at the result through a reopened store, a separate SQLite connection or the
 * folder's list of files. The last tests take the store from a running Engine and check when it is
 * saved.
 */
#include "platform/engine/StoredPreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable buffer,
  // and each test gets a name that no other run is using.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs_test.XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    path_ = (fs::path(folder_) / "prefs.sqlite").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs SQL on the file through a connection of its own, as a person with the sqlite3 shell would.
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    sqlite3* database = nullptr;
    sqlite3_open(path_.c_str(), &database);
    std::vector<std::vector<std::string>> rows;
    // SQLite calls the function once per row with the columns as text; out is the rows pointer
    // passed below, and returning 0 asks for the next row. A null column comes as a null pointer,
    // which std::string can't take, hence "NULL".
    sqlite3_exec(
        database, sql.c_str(),
        [](void* out, int count, char** values, char**) {
          auto& rows = *static_cast<std::vector<std::vector<std::string>>*>(out);
          rows.emplace_back();
          for (int i = 0; i < count; ++i) rows.back().push_back(values[i] ? values[i] : "NULL");
          return 0;
        },
        &rows, nullptr);
    sqlite3_close(database);
    return rows;
  }

  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, and the tests compare whole lists or use positions.
    std::sort(names.begin(), names.end());
    return names;
  }

  LogCapture log;
  std::string folder_;
  std::string path_;
};

TEST_F(PrefsTest, KeepsKindsAndGivesTheDefaultForAnotherKind) {
  StoredPreferences prefs;  // in memory
  prefs.SetInt("Coin", 1200);
  prefs.SetFloat("GunStability", 2.5f);
  prefs.SetString("SelectedGun", "7");

  EXPECT_EQ(prefs.GetInt("Coin", 1000), 1200);
  EXPECT_FLOAT_EQ(prefs.GetFloat("GunStability", 2.0f), 2.5f);
  EXPECT_EQ(prefs.GetString("SelectedGun", "0"), "7");
  EXPECT_EQ(prefs.GetInt("Missing", 1000), 1000);
  EXPECT_EQ(prefs.KindOf("GunStability"), StoredPreferences::Kind::Float);
  EXPECT_EQ(prefs.KindOf("Missing"), std::nullopt);

  // Another kind: the caller's default, and the stored value stays.
  EXPECT_FLOAT_EQ(prefs.GetFloat("Coin", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("Coin", "none"), "none");
  // Kinds are not converted, not even the text "7" to the number 7.
  EXPECT_EQ(prefs.GetInt("SelectedGun", 0), 0);
  EXPECT_EQ(prefs.GetInt("Coin", 0), 1200);

  prefs.SetFloat("Coin", 3.5f);  // a Set of another kind replaces the value
  EXPECT_EQ(prefs.KindOf("Coin"), StoredPreferences::Kind::Float);
  // 3.5 is not cut to 3: once the key holds a float, an int read gives the default.
  EXPECT_EQ(prefs.GetInt("Coin", 1000), 1000);

  prefs.DeleteKey("Coin");
  EXPECT_FALSE(prefs.HasKey("Coin"));
  EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"GunStability", "SelectedGun"}));
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.keys().empty());
  EXPECT_TRUE(prefs.Save());
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PrefsTest, SavedValuesComeBackAfterAReopenAndThePersonCanReadTheTable) {
  {
    StoredPreferences prefs(path_);
    prefs.SetInt("Coin", 1200);
    prefs.SetFloat("BestDistance", 412.75f);
    prefs.SetString("GachaItems", "3,9,12");
    prefs.SetString("Gone", "x");
    EXPECT_TRUE(prefs.Save());
    // The key is deleted after its row was saved, so the destructor has to remove a row from the
    // file and not just add new ones.
    prefs.DeleteKey("Gone");
    prefs.SetInt("LastPlayedLevel", 4);  // not saved by hand: the destructor saves it
  }
  EXPECT_EQ(Query("SELECT key, kind, value FROM prefs ORDER BY key"),
            (std::vector<std::vector<std::string>>{{"BestDistance", "float", "412.75"},
                                                   {"Coin", "int", "1200"},
                                                   {"GachaItems", "string", "3,9,12"},
                                                   {"LastPlayedLevel", "int", "4"}}));
  // The WAL mode is stored in the database file, so a new connection sees it.
  EXPECT_EQ(Query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));

  {
    StoredPreferences prefs(path_);
    EXPECT_EQ(prefs.GetInt("Coin", 0), 1200);
    EXPECT_FLOAT_EQ(prefs.GetFloat("BestDistance", 0), 412.75f);
    EXPECT_EQ(prefs.GetString("GachaItems"), "3,9,12");
    EXPECT_EQ(prefs.GetInt("LastPlayedLevel", 0), 4);
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    prefs.DeleteAll();
    prefs.SetInt("Fresh", 1);
  }
  EXPECT_EQ(Query("SELECT key FROM prefs"), (std::vector<std::vector<std::string>>{{"Fresh"}}));
  EXPECT_TRUE(log.entries().empty());
}

// Read-only (a data folder that can't be written): the saved values are read, nothing is written,
// not even a journal, and saving says nothing; a file not there yet is just empty.
TEST_F(PrefsTest, ReadOnlyReadsTheFileAndNeverWritesIt) {
  {
    StoredPreferences missing(path_, StoredPreferences::Access::ReadOnly);
    EXPECT_FALSE(missing.HasKey("Coin"));
    missing.SetInt("Coin", 1);
    EXPECT_FALSE(missing.Save());
  }
  EXPECT_EQ(Files(), std::vector<std::string>{});
  {
    StoredPreferences prefs(path_);
    prefs.SetInt("Coin", 1200);
    prefs.SetString("Name", "sniper");
  }
  // Taken after the writer has closed, so a journal file left by the read-only store would show as
  // a difference.
  const std::vector<std::string> files = Files();
  const auto written = fs::last_write_time(path_);
  {
    StoredPreferences prefs(path_, StoredPreferences::Access::ReadOnly);
    EXPECT_EQ(prefs.GetInt("Coin", 0), 1200);
    EXPECT_EQ(prefs.GetString("Name"), "sniper");
    prefs.SetInt("Coin", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("Coin", 0), 5) << "kept in memory";
  }
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(fs::last_write_time(path_), written);
  // Comes after the checks of the files, because this ordinary connection may itself create files
  // beside the database.
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key = 'Coin'"), (std::vector<std::vector<std::string>>{{"1200"}}));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndTheGameStartsEmpty) {
  { std::ofstream(path_, std::ios::binary) << "this is no database, just the bytes of a broken write"; }
  // The name kept aside takes the engine's clock.
  using namespace std::chrono;
  // The clock is declared before the engine, so it outlives the engine that is given its address.
  // Hours 3, minutes 4 and seconds 5 become 030405 at the end of the file name, each padded to two
  // digits.
  const ManualDeviceClock clock(sys_days{year{2024} / 1 / 2} + hours(3) + minutes(4) + seconds(5));
  Engine engine;
  engine.SetClock(&clock);
  {
    StoredPreferences prefs(path_);
    EXPECT_TRUE(prefs.keys().empty());
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    std::string line = log.messages(LogType::Error).front();
    EXPECT_TRUE(line.starts_with(path_ + " is damaged (file is not a database); it was moved to " + path_ + ".damaged-"));
    EXPECT_TRUE(line.ends_with(" and preferences start empty")) << line;
    prefs.SetInt("Coin", 5);
    EXPECT_TRUE(prefs.Save());
  }
  std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
  EXPECT_EQ(files[0], "prefs.sqlite");
  EXPECT_EQ(files[1], "prefs.sqlite.damaged-20240102-030405");
  std::ifstream aside(fs::path(folder_) / files[1]);
  std::string bytes((std::istreambuf_iterator<char>(aside)), {});
  EXPECT_EQ(bytes, "this is no database, just the bytes of a broken write");  // nothing of it is lost
  EXPECT_EQ(StoredPreferences(path_).GetInt("Coin", 0), 5);
}

TEST_F(PrefsTest, ASaveThatFailsKeepsTheChangesForTheNextSave) {
  StoredPreferences prefs(path_);
  prefs.SetInt("Coin", 1);
  ASSERT_TRUE(prefs.Save());

  sqlite3* other = nullptr;
  sqlite3_open(path_.c_str(), &other);
  // BEGIN EXCLUSIVE takes the write lock at once, so the store's Save finds the database locked
  // until the ROLLBACK. The file and its table exist already from the first Save.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs.SetInt("Coin", 2);
  prefs.SetString("SelectedGun", "4");
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "Saving " + path_ + " failed (database is locked); 2 changed keys are kept in memory"));
  EXPECT_EQ(prefs.GetInt("Coin", 0), 2);
  EXPECT_TRUE(prefs.hasUnsavedChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing is set again before this Save; both changes, Coin and SelectedGun, must come from what
  // the failed one kept.
  EXPECT_TRUE(prefs.Save());
  StoredPreferences reopened(path_);
  EXPECT_EQ(reopened.GetInt("Coin", 0), 2);
  EXPECT_EQ(reopened.GetString("SelectedGun"), "4");
}

TEST_F(PrefsTest, RowsThatCantBeReadAreLeftAsTheyAre) {
  // The temporary store is destroyed at the end of this statement, which saves Coin and leaves a
  // table for the rows inserted next.
  StoredPreferences(path_).SetInt("Coin", 7);
  // Three ways to be unreadable: a kind the store does not know, text where an int belongs, and
  // 9000000000, which is above the 2147483647 that a 32-bit int holds.
  Query("INSERT INTO prefs VALUES ('Odd', 'bool', 1), ('Text', 'int', 'seven'), ('Huge', 'int', 9000000000)");
  {
    StoredPreferences prefs(path_);
    EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"Coin"}));
    EXPECT_EQ(log.messages(LogType::Warning),
              (std::vector<std::string>{"The stored value of \"Odd\" (kind 'bool') can't be read; it is left as it is",
                                        "The stored value of \"Text\" (kind 'int') can't be read; it is left as it is",
                                        "The stored value of \"Huge\" (kind 'int') can't be read; it is left as it is"}));
    prefs.SetInt("Coin", 8);
  }
  // Coin and the three odd rows: saving must touch the changed keys and not rewrite the table from
  // memory.
  EXPECT_EQ(Query("SELECT count(*) FROM prefs"), (std::vector<std::vector<std::string>>{{"4"}}));
}

TEST_F(PrefsTest, ADatabaseThatCantBeOpenedIsNeverWritten) {
  // SQLite creates a missing file but not missing folders, so opening fails.
  std::string unreachable = folder_ + "/no/such/folder/prefs.sqlite";
  StoredPreferences prefs(unreachable);
  EXPECT_TRUE(log.Contains(LogType::Error, "Can't open " + unreachable +
                                               " (unable to open database file); preferences are kept in memory and not saved"));
  prefs.SetInt("Coin", 3);
  EXPECT_EQ(prefs.GetInt("Coin", 0), 3);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "Saving " + unreachable +
                                               " failed (the database is not available); 1 changed keys are kept in memory"));
}

TEST_F(PrefsTest, TheEngineSavesOnPauseFocusLossAndQuit) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> event;
    bool saves;
  };
  // The frame case has to stay last. It does not save, so the value found after the loop can only
  // come from the engine's own end; after a case that saves, that check would prove nothing.
  const std::vector<Case> cases = {
      {"pause", [](Engine& engine) { engine.SetApplicationPaused(true); }, true},
      {"focus loss", [](Engine& engine) { engine.SetApplicationFocused(false); }, true},
      {"quit", [](Engine& engine) { engine.Quit(); }, true},
      {"a frame", [](Engine& engine) { engine.RunFrame(0.02); }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Removes what the case before saved, or HasKey would be true for a frame as well.
    fs::remove(path_);
    ApplicationSettings settings;
    settings.dataPath = folder_;
    Engine engine(settings);
    StoredPreferences& prefs = StoredPreferences::Current();
    EXPECT_EQ(prefs.databasePath(), path_);
    prefs.SetInt("SessionCount", 1);
    test.event(engine);
    EXPECT_EQ(StoredPreferences(path_).HasKey("SessionCount"), test.saves);
    EXPECT_EQ(prefs.hasUnsavedChanges(), !test.saves);
  }
  // The engine's own preferences went with it, and saved on the way.
  EXPECT_EQ(StoredPreferences(path_).GetInt("SessionCount", 0), 1);
}

TEST_F(PrefsTest, WithoutAPersistentFolderTheEnginesPreferencesLiveInMemory) {
  Engine engine;
  StoredPreferences::Current().SetInt("Coin", 1);
  EXPECT_EQ(StoredPreferences::Current().databasePath(), "");
  EXPECT_TRUE(StoredPreferences::Current().Save());
  {
    // While a second engine lives, Current gives its set; when it ends, the first engine's set is
    // current again with its values.
    Engine next;  // a fresh engine, a fresh set
    EXPECT_FALSE(StoredPreferences::Current().HasKey("Coin"));
  }
  EXPECT_TRUE(StoredPreferences::Current().HasKey("Coin"));
}

}  // namespace
}  // namespace engine
