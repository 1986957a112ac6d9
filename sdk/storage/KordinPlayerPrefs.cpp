/*
 * Seals the store's contents and keeps the blob as base64 text in the engine's stored preferences,
 * first copying aside an entry that could not be read.
 */
#include "sdk/storage/KordinPlayerPrefs.h"

#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/storage/Base64.h"

namespace QuillmoorGames::KordinModule {

bool KordinPlayerPrefs::Save() {
  const auto blob = SealContents();
  if (!blob) return false;
  engine::StoredPreferences& prefs = engine::StoredPreferences::Current();
  // The flag is cleared below, so later saves make no further copy. An empty entry has nothing
  // worth keeping and gets none.
  if (keepAsideBeforeOverwrite_) {
    const std::string unreadable = prefs.GetString(id());
    if (!unreadable.empty()) {
      const std::string backup = BackupName(id(), [&](const std::string& key) { return prefs.HasKey(key); });
      prefs.SetString(backup, unreadable);
      engine::Log::Error(LogTag(id()), "Kordin> The unreadable store \"" + id() + "\" was kept aside in the stored preference \"" +
                                 backup + "\" before it is overwritten");
    }
    keepAsideBeforeOverwrite_ = false;
  }
  prefs.SetString(id(), EncodeBase64(*blob));
  return prefs.Save();
}

}  // namespace QuillmoorGames::KordinModule
