#pragma once
// The remote-settings cache's store: StoredValues kept in one stored-preference entry as base64
// text of the encrypted blob of the storage codec (the same bytes the SDK's preference stores
// write), loaded once when made and written only by Save(). A missing or unreadable entry gives an
// empty store; the cache is rebuilt from the assets and the providers, so nothing is lost but
// last run's remote values. Main thread.

#include <string>

#include "sdk/storage/CodecResult.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule::detail {

class PreferenceStore {
 public:
  // Reads the entry `id` of the current engine's stored preferences.
  explicit PreferenceStore(std::string id);

  KordinModule::StoredValues& storedValues() { return values_; }
  const KordinModule::StoredValues& storedValues() const { return values_; }
  // Writes the whole store into its entry and flushes the stored preferences. False, with an
  // Error line on the "Cavish" logger, when it could not be written.
  bool Save();

 private:
  void Damaged(const KordinModule::CodecError& error) const;

  std::string id_;
  KordinModule::StoredValues values_;
};

}  // namespace QuillmoorGames::CavishModule::detail
