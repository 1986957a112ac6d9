#pragma once
// A Kordin store kept in a file of the persistent-data folder, "<folder>/<id>.kordin", holding the
// raw blob. Made by Kordin::PersistentPath.
//
// Save never leaves a half-written store: it writes "<file>.new", flushes it to the disk and
// renames it over the file, so the file holds either the old blob or the new one whatever happens
// meanwhile. When the file could not be read when the store was made, the first save first copies
// it to "<file>.damaged-<UTC time>" (with an Error line), and does not write over it when that copy
// fails. A failed write is logged as "KordinPersistentPath.Save() operation raised an error. <why>";
// the contents stay in memory.

#include <string>

#include "sdk/storage/Kordin.h"

namespace QuillmoorGames::KordinModule {

class KordinPersistentPath final : public Kordin {
 public:
  // The store's file; empty without a persistent-data folder.
  const std::string& path() const { return path_; }

  // True when the file now holds the blob.
  bool Save() override;

 private:
  friend class Kordin;
  KordinPersistentPath(std::string id, KordinErrorHandler onError, bool autosave, std::string passPhrase,
                       std::string path);
  bool KeepUnreadableFileAside();

  std::string path_;
};

}  // namespace QuillmoorGames::KordinModule
