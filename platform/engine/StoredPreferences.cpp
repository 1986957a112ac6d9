// Stored preferences in SQLite, and the engine's own set of them.

#include "platform/engine/StoredPreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/base/Signal.h"

namespace engine {
namespace {

// Keeps typed key-value preferences in memory and writes the changes to an SQLite table when
// asked. Opening loads the rows into values_; from then on getters and setters touch only memory,
// and setters note the key in changed_. Save writes the noted keys in one transaction and forgets
// them only after it has succeeded. A damaged database is moved aside and replaced, while one that
// can't be opened for other reasons leaves the preferences in memory only. The engine's own set
// also saves on pause, loss of focus and quit.
constexpr std::string_view kTag = "StoredPreferences";
// Indexed by the variant's index, so the order must match the alternatives of Value. The names are
// stored in the table and compared in ReadRows, so changing one makes existing rows unreadable.
constexpr const char* kKindNames[] = {"int", "float", "string"};
// Long enough to ride out a reader's checkpoint, short enough not to stall a frame.
constexpr int kBusyTimeoutMilliseconds = 50;

// A statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* database, const char* sql) { result_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr); }
  // Finalizing a null statement does nothing, so this also holds after a failed prepare.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return result_ == SQLITE_OK; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int result_;
};

// Runs one or more statements whose rows are not needed. On failure the text is copied into
// `problem` before SQLite's message is freed.
bool Execute(sqlite3* database, const char* sql, std::string& problem) {
  char* message = nullptr;
  if (sqlite3_exec(database, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  problem = message ? message : sqlite3_errmsg(database);
  sqlite3_free(message);
  return false;
}

// Errors that mean the file itself is bad, as opposed to busy or out of reach.
bool IsDamage(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT.
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// The current engine's preferences, saved when the application pauses, loses focus or quits.
struct EnginePrefs {
  // Without a data path the preferences get an empty path and live in memory only.
  explicit EnginePrefs(Engine& engine)
      : prefs(engine.application().dataPath.empty()
                  ? std::string()
                  : (std::filesystem::path(engine.application().dataPath) / StoredPreferences::kFileName).string(),
              engine.application().readOnlyData ? StoredPreferences::Access::ReadOnly
                                                : StoredPreferences::Access::ReadWrite) {
    pause = engine.applicationPauseChanged().Connect([this](bool paused) {
      if (paused) prefs.Save();
    });
    focus = engine.applicationFocusChanged().Connect([this](bool focused) {
      if (!focused) prefs.Save();
    });
    quit = engine.quitting().Connect([this] { prefs.Save(); });
  }

  // Declared before the connections, so it is destroyed after them and no handler can reach
  // preferences that are already gone.
  StoredPreferences prefs;
  ScopedConnection pause;
  ScopedConnection focus;
  ScopedConnection quit;
};

}  // namespace

StoredPreferences::StoredPreferences(std::string databasePath, Access access)
    : path_(std::move(databasePath)), readOnly_(access == Access::ReadOnly) {
  // An empty path means memory only: nothing is opened, and Save reports success without writing.
  if (path_.empty()) return;
  if (readOnly_) {
    OpenReadOnly();
  } else {
    Open();
  }
}

StoredPreferences::~StoredPreferences() {
  // Saves what is left while the database is still open. Save takes the lock itself, so it must
  // not be held here.
  if (hasUnsavedChanges()) Save();
  Close();
}

StoredPreferences& StoredPreferences::Current() { return EngineLocal<EnginePrefs>::Get().prefs; }

// ---- values ----

template <class T>
T StoredPreferences::Get(std::string_view key, T defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // There is no conversion between kinds. A key stored as int 3 and read with GetFloat(key, 1.5f)
  // gives 1.5, the same as a missing key.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

int StoredPreferences::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
float StoredPreferences::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }
std::string StoredPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

void StoredPreferences::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // Only the key is noted; the value is looked up at save time, so ten sets of one key cost one
  // write. Setting an equal value still counts as a change.
  if (!changed_.contains(key)) changed_.emplace(key);
}

void StoredPreferences::SetInt(std::string_view key, int value) { Set(key, value); }
void StoredPreferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void StoredPreferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool StoredPreferences::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

std::optional<StoredPreferences::Kind> StoredPreferences::KindOf(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The cast needs Kind to list its values in the order of the alternatives of Value.
  return Kind(it->second.index());
}

void StoredPreferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // The key stays noted although its value is gone. WriteChanges takes a noted key without a value
  // as a row to delete.
  if (!changed_.contains(key)) changed_.emplace(key);
}

void StoredPreferences::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier changes are covered by emptying the table. Keys set after this are noted again and
  // written after the table has been emptied.
  changed_.clear();
  cleared_ = true;
}

std::vector<std::string> StoredPreferences::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  // Sorted so that callers get a stable order, whatever the order of the container.
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool StoredPreferences::hasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return cleared_ || !changed_.empty();
}

// ---- the database ----

void StoredPreferences::OpenReadOnly() {
  std::error_code missing;
  if (!std::filesystem::exists(path_, missing)) return;  // nothing saved yet: empty
  // Immutable: SQLite then reads the file without creating or taking locks in the folder.
  std::string uri = "file:";
  for (char c : path_) {
    // These characters have a meaning in a URI and would cut the path short or change it. "a#1.db"
    // becomes "a%231.db"; the buffer holds the three characters and the terminator.
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  std::string problem;
  bool damaged = false;
  const int result = sqlite3_open_v2(uri.c_str(), &database_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (result == SQLITE_OK && ReadRows(problem, damaged)) return;
  // The message is read from the connection, so this has to come before Close.
  if (problem.empty()) problem = sqlite3_errmsg(database_);
  Close();
  // Reading may have stopped halfway; a partial set is not kept.
  values_.clear();
  unavailable_ = true;
  Log::Error(kTag, "Can't read " + path_ + " (" + problem + "); preferences start empty and are not saved");
}

void StoredPreferences::Open() {
  std::string problem;
  bool damaged = false;
  if (OpenDatabase(problem, damaged)) return;
  // The connection is closed before the file is judged, since MoveAside renames it and opens a new
  // one.
  Close();
  values_.clear();
  if (!damaged) {
    // A file that is merely busy or out of reach is left untouched. From here on Save fails with
    // an error, and the changes stay in memory.
    unavailable_ = true;
    Log::Error(kTag, "Can't open " + path_ + " (" + problem + "); preferences are kept in memory and not saved");
    return;
  }
  MoveAside(problem);
}

bool StoredPreferences::OpenDatabase(std::string& problem, bool& damaged) {
  int result = sqlite3_open_v2(path_.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto failed = [&](int code) {
    problem = sqlite3_errmsg(database_);
    damaged = IsDamage(code);
    return false;
  };
  if (result != SQLITE_OK) return failed(result);
  sqlite3_extended_result_codes(database_, 1);
  // Set before the first statement, because switching the journal mode and creating the table can
  // both meet another connection's lock.
  sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
  // With write-ahead logging, FULL syncs the log at each commit, so a finished Save survives a
  // power loss.
  if (!Execute(database_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", problem) ||
      !Execute(database_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", problem)) {
    damaged = IsDamage(sqlite3_extended_errcode(database_));
    return false;
  }
  {
    // The inner block finalizes this statement before the rows are read. A sound database answers
    // with a single row, "ok"; other text describes the first problem found.
    Statement check(database_, "PRAGMA quick_check");
    if (!check.ok()) return failed(sqlite3_extended_errcode(database_));
    int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) return failed(step);
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict != "ok") {
      problem = "integrity check: " + verdict;
      damaged = true;
      return false;
    }
  }
  return ReadRows(problem, damaged);
}

bool StoredPreferences::ReadRows(std::string& problem, bool& damaged) {
  auto failed = [&](int code) {
    problem = sqlite3_errmsg(database_);
    damaged = IsDamage(code);
    return false;
  };
  Statement rows(database_, "SELECT key, kind, value FROM prefs");
  if (!rows.ok()) return failed(sqlite3_extended_errcode(database_));
  int step;
  // A row that fits no branch is logged and skipped, not treated as damage. Its key is absent from
  // values_, so Save leaves the row alone unless that key is set or everything is deleted.
  while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    int type = sqlite3_column_type(row, 2);
    std::string name = key ? key : "";
    std::string kindName = kind ? kind : "";
    if (kindName == "int" && type == SQLITE_INTEGER) {
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      // SQLite integers have 64 bits. A value such as 3000000000 does not fit an int and falls
      // through to the warning instead of being cut down.
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        values_.emplace(name, int(value));
        continue;
      }
    } else if (kindName == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      // An integer cell is accepted too, so a stored 2 is read as 2.0.
      values_.emplace(name, float(sqlite3_column_double(row, 2)));
      continue;
    } else if (kindName == "string" && type == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      // The length comes from SQLite, not from the terminator, so text with embedded zero
      // characters is kept whole.
      values_.emplace(name, std::string(text, std::size_t(sqlite3_column_bytes(row, 2))));
      continue;
    }
    Log::Warning(kTag, "The stored value of \"" + name + "\" (kind '" + kindName + "') can't be read; it is left as it is");
  }
  // The loop ends on whatever is not a row; only SQLITE_DONE means that all rows were seen.
  if (step != SQLITE_DONE) return failed(step);
  return true;
}

void StoredPreferences::MoveAside(const std::string& problem) {
  const std::string stamped = path_ + ".damaged-" + DeviceTime::UtcStamp();
  std::string aside = stamped;
  // If the name is taken, "-2", "-3" and so on are tried, so an earlier damaged copy is not
  // overwritten.
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = stamped + "-" + std::to_string(n);
  std::error_code error;
  std::filesystem::rename(path_, aside, error);
  if (error) {
    // The damaged file is still in place, so no new database is created over it.
    unavailable_ = true;
    Log::Error(kTag, path_ + " is damaged (" + problem + ") and can't be moved aside (" + error.message() +
                         "); preferences are kept in memory and not saved");
    return;
  }
  // The journal belongs to the damaged file: a new database must not pick it up.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (std::filesystem::exists(path_ + suffix, ignored)) std::filesystem::rename(path_ + suffix, aside + suffix, ignored);
  }
  Log::Error(kTag, path_ + " is damaged (" + problem + "); it was moved to " + aside + " and preferences start empty");
  std::string reopenProblem;
  bool damaged = false;
  // Tried once, without moving anything aside again, so repeated failures can't loop.
  if (!OpenDatabase(reopenProblem, damaged)) {
    Close();
    values_.clear();
    unavailable_ = true;
    Log::Error(kTag, "Can't create " + path_ + " (" + reopenProblem + "); preferences are kept in memory and not saved");
  }
}

void StoredPreferences::Close() {
  // Clearing the pointer makes a second Close harmless and lets Save see that there is no
  // connection.
  if (database_) sqlite3_close_v2(database_);
  database_ = nullptr;
}

bool StoredPreferences::Save() {
  // Held through the whole write, so getters and setters on other threads wait until it ends, and
  // the changes can't shift while they are written.
  std::lock_guard lock(mutex_);
  if (path_.empty()) return true;
  if (!cleared_ && changed_.empty()) return true;
  // Reached only with changes pending: a read-only set reports that they were not saved, without
  // an error line.
  if (readOnly_) return false;
  std::string problem = unavailable_ || !database_ ? "the database is not available" : "";
  if (problem.empty() && WriteChanges(problem)) {
    // Forgotten only after the commit. After a failure both stay, so the next Save tries the same
    // changes again.
    changed_.clear();
    cleared_ = false;
    return true;
  }
  Log::Error(kTag, "Saving " + path_ + " failed (" + problem + "); " + std::to_string(changed_.size()) +
                       " changed keys are kept in memory");
  return false;
}

bool StoredPreferences::WriteChanges(std::string& problem) {
  // Takes the write lock at the start, so a busy database shows up here, before anything has
  // changed and with nothing to roll back.
  if (!Execute(database_, "BEGIN IMMEDIATE", problem)) return false;
  auto fail = [&] {
    // Read before the rollback, which would replace the connection's last error.
    problem = sqlite3_errmsg(database_);
    std::string ignored;
    Execute(database_, "ROLLBACK", ignored);
    return false;
  };
  // The table is emptied before the upserts; the other way round, keys set after DeleteAll would
  // be lost.
  if (cleared_ && !Execute(database_, "DELETE FROM prefs", problem)) return fail();
  Statement upsert(database_,
                   "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  Statement remove(database_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert.ok() || !remove.ok()) return fail();
  for (const std::string& key : changed_) {
    auto it = values_.find(key);
    sqlite3_stmt* statement = it == values_.end() ? remove.get() : upsert.get();
    // A statement that has been stepped must be reset before it can be bound again for the next
    // key.
    sqlite3_reset(statement);
    // SQLITE_STATIC makes SQLite use the bytes in place. They belong to changed_ and values_,
    // which stay unchanged under the lock that Save holds.
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& value = it->second;
      sqlite3_bind_text(statement, 2, kKindNames[value.index()], -1, SQLITE_STATIC);
      if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *number);
      } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, *real);
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 3, text.data(), int(text.size()), SQLITE_STATIC);
      }
    }
    // One failed key undoes the whole save, so the file holds either all of the changes or none.
    if (sqlite3_step(statement) != SQLITE_DONE) return fail();
  }
  if (!Execute(database_, "COMMIT", problem)) return fail();
  return true;
}

}  // namespace engine
