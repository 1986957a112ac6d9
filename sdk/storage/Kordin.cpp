/*
 * Builds stores and moves their contents between memory and the stored form. A factory creates the
 * store, fetches its text or bytes and passes them through ReadText (base64) and ReadBlob
 * (decrypt, deserialize) to Adopt. Every failure on that path ends in Unreadable, whose flag Adopt
 * keeps in the store for its first save. SealContents goes the other way, up to the encrypted
 * blob, and leaves the writing to Save in the derived classes.
 */
#include "sdk/storage/Kordin.h"

#include <chrono>
#include <ctime>

#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/Time.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/KordinConfig.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"
#include "sdk/storage/KordinUtils.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/NrbfFormat.h"

namespace QuillmoorGames::KordinModule {
namespace {

}  // namespace

// Names a value for the log. The last name is reached by elimination, so a new kind of value
// without its own test above would be called a dictionary.
std::string DescribeStoredType(const StoredValue& value) {
  if (value.IsNull()) return "null";
  if (detail::IsPrimitiveValue(value)) return std::string(detail::PrimitiveTypeName(detail::PrimitiveTypeOf(value)));
  if (value.Is<std::string>()) return "System.String";
  if (const auto* enumValue = value.TryGet<EnumValue>()) {
    return enumValue->typeName.empty() ? "an enum value" : enumValue->typeName;
  }
  if (const auto* record = value.TryGet<Record>()) return record->typeName.empty() ? "a record" : record->typeName;
  if (value.Is<List>()) return "a list";
  return "a dictionary";
}

Kordin::Kordin(std::string id, KordinErrorHandler onError, bool autosave, std::string passPhrase)
    : autoSave(autosave), ErrorCallback(std::move(onError)), id_(std::move(id)), passPhrase_(std::move(passPhrase)) {}

// A missing config falls back silently, an empty phrase with a warning. The result is copied into
// the store when it is made, so a later change of the setting does not affect existing stores.
std::string Kordin::PassPhrase() {
  const auto config = Toskel::QVUtility::LoadConfig<KordinConfig>();
  if (!config) return std::string(Encryptor::DefaultPassPhrase());
  if (config->PassPhrase.empty()) {
    engine::Log::Warning({}, "Kordin> The PassPhrase of " + Toskel::QVUtility::ConfigPath<KordinConfig>() +
                                 " is empty; the default pass phrase is used");
    return std::string(Encryptor::DefaultPassPhrase());
  }
  return config->PassPhrase;
}

std::shared_ptr<KordinPlayerPrefs> Kordin::PlayerPrefs(std::string id, KordinErrorHandler onError, bool autosave) {
  std::shared_ptr<KordinPlayerPrefs> store(
      new KordinPlayerPrefs(std::move(id), std::move(onError), autosave, PassPhrase()));
  const std::string text = engine::StoredPreferences::Current().GetString(store->id());
  // An absent entry is no damage: the error callback is not called, and the first save has nothing
  // to keep aside.
  if (text.empty()) {
    engine::Log::Info({}, "Kordin : No save file found. Creating new one.");
    return store;
  }
  // The id and callback were moved into the store above, so they are read back from it here.
  store->Adopt(ReadText(store->id(), text, store->passPhrase(), store->ErrorCallback));
  return store;
}

engine::Task<std::shared_ptr<KordinPlayerPrefs>> Kordin::PlayerPrefsAsync(std::string id, KordinErrorHandler onError,
                                                                          bool autosave) {
  std::shared_ptr<KordinPlayerPrefs> store(
      new KordinPlayerPrefs(std::move(id), std::move(onError), autosave, PassPhrase()));
  // The stored preferences are read on the main thread only; the worker gets a copy of the text.
  std::string text = engine::StoredPreferences::Current().GetString(store->id());
  // The work and its task are named locals: g++ 12 destroys captures of a temporary lambda in a
  // co_await expression twice.
  auto load = [id = store->id(), text = std::move(text), passPhrase = store->passPhrase(), onError = store->ErrorCallback] {
    // An empty text gives default contents, so Adopt leaves the store empty with nothing to keep
    // aside.
    if (text.empty()) {
      Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue(
          [] { engine::Log::Info({}, "Kordin> No save file found. Creating new one."); });
      return LoadedContents{};
    }
    return ReadText(id, text, passPhrase, onError);
  };
  engine::Task<LoadedContents> loading = engine::RunOnWorker(std::move(load));
  LoadedContents loaded = co_await loading;
  // The worker had only copies of the id, text, phrase and callback; the store itself is first
  // filled here, after the load has finished.
  store->Adopt(std::move(loaded));
  co_return store;
}

std::shared_ptr<KordinPersistentPath> Kordin::PersistentPath(std::string id, KordinErrorHandler onError,
                                                             bool autosave) {
  // The path must be worked out before the id is moved into the constructor.
  std::string path = KordinUtils::GetPersistentPath(id);
  std::shared_ptr<KordinPersistentPath> store(
      new KordinPersistentPath(std::move(id), std::move(onError), autosave, PassPhrase(), std::move(path)));
  if (store->path().empty()) {
    engine::Log::Warning({}, "Kordin> There is no persistent-data folder; the store \"" + store->id() +
                                 "\" lives in memory only");
    return store;
  }
  auto bytes = KordinUtils::ReadFromDisk(store->path());
  engine::Log::Info({}, "Kordin> Path: " + store->path());
  // Three outcomes: a failed read counts as damage and sets the keep-aside flag, a read that gives
  // no bytes leaves the new store as it is, and other bytes are decoded.
  if (!bytes) {
    store->Adopt(Unreadable(store->id(), bytes.Error().message, store->ErrorCallback));
  } else if (!bytes.Value().empty()) {
    store->Adopt(ReadBlob(store->id(), bytes.Value(), store->passPhrase(), store->ErrorCallback));
  }
  return store;
}

std::string Kordin::LogTag(std::string_view id) { return "Kordin \"" + std::string(id) + "\""; }

// The true flag in the result is what separates "data was there but unreadable" from "nothing
// stored"; the values are empty in both cases.
Kordin::LoadedContents Kordin::Unreadable(std::string_view id, std::string_view why, const KordinErrorHandler& onError) {
  engine::Log::Error(LogTag(id), "Error raised at deserialization process " + std::string(why));
  if (onError) onError(KordinError::CorruptedFile);
  return LoadedContents{{}, true};
}

// Static, with everything passed in, so that the background load can run it without a store. A
// blob that decrypts can still fail at deserialization, and both failures are reported alike.
Kordin::LoadedContents Kordin::ReadBlob(std::string_view id, std::span<const std::uint8_t> blob,
                                        std::string_view passPhrase, const KordinErrorHandler& onError) {
  auto plain = Encryptor::Decrypt(blob, passPhrase);
  if (!plain) return Unreadable(id, plain.Error().message, onError);
  auto values = DeserializeStore(plain.Value());
  if (!values) return Unreadable(id, values.Error().message, onError);
  return LoadedContents{std::move(values).Value(), false};
}

Kordin::LoadedContents Kordin::ReadText(std::string_view id, std::string_view text, std::string_view passPhrase,
                                        const KordinErrorHandler& onError) {
  auto blob = DecodeBase64(text);
  if (!blob) return Unreadable(id, blob.Error().message, onError);
  return ReadBlob(id, blob.Value(), passPhrase, onError);
}

// Replaces the contents and does not merge them, so it belongs before the store is handed to its
// owner.
void Kordin::Adopt(LoadedContents loaded) {
  storedValues = std::move(loaded.values);
  keepAsideBeforeOverwrite_ = loaded.unreadable;
}

std::optional<std::vector<std::uint8_t>> Kordin::SealContents() const {
  auto plain = SerializeStore(storedValues);
  // A serialization error is wrapped in the blob's result type, so that both steps share the one
  // error path below. The contents stay unchanged, and a failed save can be tried again.
  auto blob = plain ? Encryptor::Encrypt(plain.Value(), passPhrase_) : CodecResult<std::vector<std::uint8_t>>(plain.Error());
  if (blob) return std::move(blob).Value();
  engine::Log::Error(LogTag(id_), "Error raised at serialization process " + blob.Error().message);
  if (ErrorCallback) ErrorCallback(KordinError::CorruptedFile);
  return std::nullopt;
}

std::string Kordin::BackupName(const std::string& base, const std::function<bool(const std::string&)>& taken) {
  const std::string stamped = base + ".damaged-" + engine::DeviceTime::UtcStamp();
  std::string name = stamped;
  // The time stamp is taken once and only the suffix changes: if "x.damaged-S" and "x.damaged-S-2"
  // are taken, the result is "x.damaged-S-3". The loop ends only when `taken` returns false.
  for (int n = 2; taken(name); ++n) name = stamped + "-" + std::to_string(n);
  return name;
}

// Only logs: a value of another type is not a damaged store, so the error callback is not called
// and the entry stays.
void Kordin::ReportInvalidCast(std::string_view key, const StoredValue& stored, const std::string& wanted) const {
  engine::Log::Error(LogTag(id_), "Kordin> \"" + std::string(key) + "\" of the store \"" + id_ + "\" holds " +
                             DescribeStoredType(stored) + ", which is not " + wanted + "; the default is used");
}

std::string Kordin::TypeNameOf(const std::type_info& type) { return SimpleTypeName(type); }

}  // namespace QuillmoorGames::KordinModule
