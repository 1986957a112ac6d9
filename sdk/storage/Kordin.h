#pragma once
// Kordin: the SDK's persistent key-value store. A dictionary from text keys to values (StoredValues)
// held in memory and written, encrypted, into one stored-preference entry (KordinPlayerPrefs) or
// one file in the persistent-data folder (KordinPersistentPath). Each SDK module that keeps state
// across runs owns one store, made once by a factory here and named by its store id.
//
//   std::shared_ptr<KordinPlayerPrefs> store = Kordin::PlayerPrefs("fendrel", onError, /*autosave*/ false);
//   int level = store->Get<int>("Level", 1);           // 1 when "Level" was never set
//   store->Set("Level", level + 1);                     // kept as an Int32; saved at once with autosave
//   saving = GlobalEventsManager::Save().Subscribe([store] { store->Save(); });   // the owner decides
//
// Loading: the factories read the stored blob once; the store's contents are complete when the
// factory returns (for PlayerPrefsAsync, when its task completes). Stored data that can't be read
// (a wrong pass phrase, damage, bad base64, a file that can't be read) is logged as "Error raised
// at deserialization process <why>", reported as KordinError::CorruptedFile and the store starts
// empty. The unreadable data is not lost: the first save keeps it aside (a stored preference or a
// file named "<id or file>.damaged-<UTC time>") with an Error line before it writes over it, and a
// file that can't be kept aside is not written over at all.
//
// Reading: Get<T>(key, default) gives the value when the key holds a T, the default when the key is
// missing, and, when it holds another type, the default after an Error line naming the key and both
// types. TryGet<T>(key) says which of the three it was (KordinRead). T is any type with a
// KordinValue (KordinValue.h): bool, the integer and floating types, std::string, DateTime, the
// SDK's records, lists and dictionaries, StoredValue for any value, and a module's own types.
//
// Writing: Set(key, value) adds or replaces the entry, then saves when `autoSave` is on. Save writes
// the whole dictionary under a new salt and IV (so equal contents give different blobs); when the
// contents can't be serialized it logs "Error raised at serialization process <why>", reports
// CorruptedFile and writes nothing. There is no remove: owners that need one remove from
// `storedValues` directly, which is open to reading and writing.
//
// Every store of the application uses the pass phrase of KordinConfig, read when the store is made.
// Main thread only, except for PlayerPrefsAsync's background load. Messages go to the engine log.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "sdk/storage/KordinError.h"
#include "sdk/storage/KordinValue.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule {

class KordinPlayerPrefs;
class KordinPersistentPath;

class Kordin {
 public:
  virtual ~Kordin() = default;
  Kordin(const Kordin&) = delete;
  Kordin& operator=(const Kordin&) = delete;

  // A store in the stored preference named `id`, as base64 text of its blob. A missing or empty
  // entry logs "Kordin : No save file found. Creating new one." and gives an empty store.
  static std::shared_ptr<KordinPlayerPrefs> PlayerPrefs(std::string id, KordinErrorHandler onError = {},
                                                        bool autosave = false);
  // The same store, with the entry read here (on the main thread) and decoded, decrypted and read
  // on a worker thread; the task completes on the main thread with the loaded store. A missing
  // entry queues "Kordin> No save file found. Creating new one." on the main-thread dispatcher.
  // `onError` is called on the worker thread.
  static engine::Task<std::shared_ptr<KordinPlayerPrefs>> PlayerPrefsAsync(std::string id,
                                                                           KordinErrorHandler onError = {},
                                                                           bool autosave = false);
  // A store in the file KordinUtils::GetPersistentPath(id); logs "Kordin> Path: <path>". A missing
  // or empty file gives an empty store. Without a persistent-data folder the store lives in memory
  // only (with a Warning line) and Save writes nothing.
  static std::shared_ptr<KordinPersistentPath> PersistentPath(std::string id, KordinErrorHandler onError = {},
                                                              bool autosave = false);

  // The pass phrase stores made now use: KordinConfig's, else the default. Main thread.
  static std::string PassPhrase();

  const std::string& id() const { return id_; }
  // Every Set ends with Save.
  bool autoSave = false;
  // The contents, in the order the blob keeps them.
  StoredValues storedValues;
  KordinErrorHandler ErrorCallback;

  bool Has(std::string_view key) const { return storedValues.Contains(key); }

  template <KordinStorable T>
  KordinRead<T> TryGet(std::string_view key) const;
  template <KordinStorable T>
  T Get(std::string_view key, T defaultValue) const;
  template <KordinStorable T>
  T Get(std::string_view key) const {
    return Get<T>(key, T{});
  }

  template <class T>
    requires KordinStorable<std::remove_cvref_t<T>>
  void Set(std::string key, T&& value);
  void Set(std::string key, const char* text) { Set(std::move(key), std::string(text)); }

  // Writes the blob of the whole dictionary. True when the backing now holds it; false when nothing
  // (or, for the stored preferences, nothing on disk yet) could be written, with the reason logged.
  virtual bool Save() = 0;

 protected:
  // What a load found.
  struct LoadedContents {
    StoredValues values;
    bool unreadable = false;  // stored data was there and could not be read
  };

  Kordin(std::string id, KordinErrorHandler onError, bool autosave, std::string passPhrase);

  // The contents of a blob; on failure the Error line, the CorruptedFile callback and no contents.
  // Any thread.
  static LoadedContents ReadBlob(std::string_view id, std::span<const std::uint8_t> blob, std::string_view passPhrase,
                                 const KordinErrorHandler& onError);
  // The same from the base64 text of a stored preference.
  static LoadedContents ReadText(std::string_view id, std::string_view text, std::string_view passPhrase,
                                 const KordinErrorHandler& onError);
  // An unreadable load: the Error line and the callback.
  static LoadedContents Unreadable(std::string_view id, std::string_view why, const KordinErrorHandler& onError);
  // The log tag of the lines about the store `id`, so that every line names its store.
  static std::string LogTag(std::string_view id);
  void Adopt(LoadedContents loaded);

  // The blob of the whole dictionary; none after the serialization Error line and the callback.
  std::optional<std::vector<std::uint8_t>> SealContents() const;
  // "<base>.damaged-<UTC time>", made unique with "-2", "-3"... while `taken` says a name is used.
  static std::string BackupName(const std::string& base, const std::function<bool(const std::string&)>& taken);

  const std::string& passPhrase() const { return passPhrase_; }
  // Stored data could not be read when the store was made: keep it aside before writing over it.
  bool keepAsideBeforeOverwrite_ = false;

 private:
  void ReportInvalidCast(std::string_view key, const StoredValue& stored, const std::string& wanted) const;
  template <class T>
  static std::string WantedTypeName();
  static std::string TypeNameOf(const std::type_info& type);

  std::string id_;
  std::string passPhrase_;
};

template <KordinStorable T>
KordinRead<T> Kordin::TryGet(std::string_view key) const {
  const StoredValue* stored = storedValues.Find(key);
  if (!stored) return KordinReadError::Missing;
  std::optional<T> value = KordinValue<T>::FromStored(*stored);
  if (!value) return KordinReadError::InvalidCast;
  return std::move(*value);
}

template <KordinStorable T>
T Kordin::Get(std::string_view key, T defaultValue) const {
  const StoredValue* stored = storedValues.Find(key);
  if (!stored) return defaultValue;
  std::optional<T> value = KordinValue<T>::FromStored(*stored);
  if (value) return std::move(*value);
  ReportInvalidCast(key, *stored, WantedTypeName<T>());
  return defaultValue;
}

template <class T>
  requires KordinStorable<std::remove_cvref_t<T>>
void Kordin::Set(std::string key, T&& value) {
  storedValues.Set(std::move(key), KordinValue<std::remove_cvref_t<T>>::ToStored(std::forward<T>(value)));
  if (autoSave) Save();
}

template <class T>
std::string Kordin::WantedTypeName() {
  if constexpr (StoredAlternative<T>) {
    return DescribeStoredType(StoredValue(T{}));
  } else {
    return TypeNameOf(typeid(T));
  }
}

}  // namespace QuillmoorGames::KordinModule
