#pragma once
// A Kordin store kept in the engine's stored preferences: the base64 text of its blob in the entry
// named by the store id. Made by Kordin::PlayerPrefs or Kordin::PlayerPrefsAsync.
//
// Save writes the entry and flushes the stored preferences to disk at once. When the entry could
// not be read when the store was made, the first save first copies the unreadable text to the entry
// "<id>.damaged-<UTC time>" (with an Error line); both go to disk in the same flush.

#include <string>
#include <utility>

#include "sdk/storage/Kordin.h"

namespace QuillmoorGames::KordinModule {

class KordinPlayerPrefs final : public Kordin {
 public:
  // True when the stored preferences on disk now hold the blob; false when the blob could not be
  // made, or the preferences could not be flushed (they keep the new text for their next save).
  bool Save() override;

 private:
  friend class Kordin;
  KordinPlayerPrefs(std::string id, KordinErrorHandler onError, bool autosave, std::string passPhrase)
      : Kordin(std::move(id), std::move(onError), autosave, std::move(passPhrase)) {}
};

}  // namespace QuillmoorGames::KordinModule
