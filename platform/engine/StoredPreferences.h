#pragma once
// Stored preferences: small typed values by key (int, float, string) that outlive the process, for
// the player record and small module flags.
//
//   engine::StoredPreferences& prefs = engine::StoredPreferences::Current();  // the current engine's
//   prefs.SetInt("Coin", 1200);
//   int coins = prefs.GetInt("Coin", 1000);                        // 1000 when the key is missing
//   prefs.Save();
//
// Values live in memory. Save writes every change since the last save, in one transaction, to an
// SQLite database, table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)      -- kind 'int', 'float' or 'string'
// with its journal in WAL mode, so a person can look with `sqlite3 prefs.sqlite 'select * from prefs'`.
// The current engine's preferences are "prefs.sqlite" in the persistent-data folder, opened on
// first use and saved when the application pauses, loses focus or quits, and when the engine goes.
//
// - A key holds one kind at a time; Set of another kind replaces it. Reading a key as another kind
//   than it holds gives the caller's default and keeps the stored value.
// - A damaged or unreadable database file is moved aside ("prefs.sqlite.damaged-<UTC time>", with
//   its journal) with an Error line, and the game goes on with empty preferences in a new file.
//   A row that can't be read (unknown kind, a value that doesn't fit it) is left as it is, unused.
// - A database that can't be opened for another reason (locked, no folder) is never written: the
//   preferences live in memory and every Save says so, rather than overwrite what it never read.
// - A save that fails logs an Error and keeps every change in memory for the next save.
// - Without a path (no persistent-data folder) the preferences live in memory only; Save does nothing.
// - Read-only (a persistent-data folder that can't be written): the file is read as it is, without
//   touching it or its journal, and never written; Save keeps changes in memory and says nothing,
//   since whoever chose read-only has said so once.
// Safe to call from any thread; the engine's saves run on the main thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class StoredPreferences {
 public:
  enum class Kind { Int, Float, String };

  enum class Access { ReadWrite, ReadOnly };

  // Opens (or creates) the database at `databasePath`; "" keeps everything in memory.
  explicit StoredPreferences(std::string databasePath = {}, Access access = Access::ReadWrite);
  // Saves what is unsaved.
  ~StoredPreferences();
  StoredPreferences(const StoredPreferences&) = delete;
  StoredPreferences& operator=(const StoredPreferences&) = delete;

  // The current engine's preferences; a programmer error without an engine.
  static StoredPreferences& Current();
  // The file name of the engine's preferences in the persistent-data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  std::optional<Kind> KindOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key, sorted.
  std::vector<std::string> keys() const;

  // Writes the changes since the last save. True when the file holds every value; false (with an
  // Error line) when the write failed or the database is not available, changes kept.
  bool Save();
  bool hasUnsavedChanges() const;
  const std::string& databasePath() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;  // index = Kind
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  using KeyMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  void Open();
  bool OpenDatabase(std::string& problem, bool& damaged);
  void OpenReadOnly();
  bool ReadRows(std::string& problem, bool& damaged);
  void MoveAside(const std::string& problem);
  bool WriteChanges(std::string& problem);
  void Close();

  std::string path_;
  sqlite3* database_ = nullptr;
  bool unavailable_ = false;  // a file we could not read: never written
  bool readOnly_ = false;
  mutable std::mutex mutex_;
  KeyMap values_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> changed_;  // set or deleted since the last save
  bool cleared_ = false;                                               // DeleteAll since the last save
};

}  // namespace engine
