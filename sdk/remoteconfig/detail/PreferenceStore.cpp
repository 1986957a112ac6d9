/*
 * Moves the cached values between memory and one stored-preference entry. Loading decodes base64,
 * decrypts and deserializes; Save runs the opposite steps in reverse order, so the two must change
 * together. Each step's result is checked before its value is used, and a failure is logged and
 * ends the work. Changes made through storedValues() stay in memory until Save is called.
 */
#include "sdk/remoteconfig/detail/PreferenceStore.h"

#include <utility>

#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/StoreSerializer.h"

namespace QuillmoorGames::CavishModule::detail {

using namespace KordinModule;

namespace {
void LogError(const std::string& message) { Utilities::LogManager::GetLogger("Cavish")->Error(message); }
}  // namespace

PreferenceStore::PreferenceStore(std::string id) : id_(std::move(id)) {
  engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
  // An absent or empty entry leaves the store empty without an Error line; only text that can't be
  // read back counts as damaged.
  if (!prefs.HasKey(id_)) return;
  const std::string text = prefs.GetString(id_);
  if (text.empty()) return;
  CodecResult<std::vector<std::uint8_t>> blob = DecodeBase64(text);
  if (!blob) {
    Damaged(blob.Error());
    return;
  }
  CodecResult<std::vector<std::uint8_t>> plain = Encryptor::Decrypt(blob.Value(), Encryptor::DefaultPassPhrase());
  if (!plain) {
    Damaged(plain.Error());
    return;
  }
  CodecResult<StoredValues> values = DeserializeStore(plain.Value());
  if (!values) {
    Damaged(values.Error());
    return;
  }
  // Assigned only after all three steps succeeded, so a damaged entry leaves no half-read values
  // behind.
  values_ = std::move(values).Value();
}

void PreferenceStore::Damaged(const KordinModule::CodecError& error) const {
  LogError("The cache \"" + id_ + "\" is damaged and starts empty: " + error.message);
}

bool PreferenceStore::Save() {
  CodecResult<std::vector<std::uint8_t>> plain = SerializeStore(values_);
  if (!plain) {
    LogError("The cache \"" + id_ + "\" can't be written: " + plain.Error().message);
    return false;
  }
  CodecResult<std::vector<std::uint8_t>> blob = Encryptor::Encrypt(plain.Value(), Encryptor::DefaultPassPhrase());
  if (!blob) {
    LogError("The cache \"" + id_ + "\" can't be written: " + blob.Error().message);
    return false;
  }
  engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
  // Reached only once both steps above succeeded, so their failure leaves the entry's previous
  // text in place.
  prefs.SetString(id_, EncodeBase64(blob.Value()));
  return prefs.Save();
}

}  // namespace QuillmoorGames::CavishModule::detail
