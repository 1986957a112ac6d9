/*
 * Saves the store to its file in a fixed order: seal the contents, keep an unreadable old file
 * aside, then write. Sealing comes first so that a failure there leaves the disk untouched,
 * without even a backup.
 */
#include "sdk/storage/KordinPersistentPath.h"

#include <filesystem>
#include <utility>

#include "platform/base/Log.h"
#include "sdk/storage/KordinUtils.h"

namespace QuillmoorGames::KordinModule {

KordinPersistentPath::KordinPersistentPath(std::string id, KordinErrorHandler onError, bool autosave,
                                           std::string passPhrase, std::string path)
    : Kordin(std::move(id), std::move(onError), autosave, std::move(passPhrase)), path_(std::move(path)) {}

bool KordinPersistentPath::Save() {
  if (path_.empty()) return false;
  const auto blob = SealContents();
  if (!blob) return false;
  if (keepAsideBeforeOverwrite_ && !KeepUnreadableFileAside()) return false;
  const auto written = KordinUtils::WriteToDisk(path_, *blob);
  if (!written) {
    engine::Log::Error(LogTag(id()), "KordinPersistentPath.Save() operation raised an error. " + written.Error().message);
    return false;
  }
  return true;
}

bool KordinPersistentPath::KeepUnreadableFileAside() {
  namespace fs = std::filesystem;
  std::error_code error;
  // False without an error means the file is gone and nothing needs keeping. False with an error
  // means its state is unknown, which skips the copy and refuses the save.
  if (!fs::exists(path_, error) && !error) {
    keepAsideBeforeOverwrite_ = false;
    return true;
  }
  const std::string backup = BackupName(path_, [](const std::string& name) {
    std::error_code ignored;
    return fs::exists(name, ignored);
  });
  // With copy_options::none an existing backup makes the copy fail instead of being replaced.
  if (!error) fs::copy_file(path_, backup, fs::copy_options::none, error);
  if (error) {
    engine::Log::Error(LogTag(id()), "Kordin> The unreadable store file " + path_ + " can't be kept aside (" + error.message() +
                               "); it is not overwritten");
    return false;
  }
  engine::Log::Error(LogTag(id()), "Kordin> The unreadable store file " + path_ + " was kept aside as " + backup +
                             " before it is overwritten");
  // Cleared only after a successful copy, so a failed one is tried again at the next save.
  keepAsideBeforeOverwrite_ = false;
  return true;
}

}  // namespace QuillmoorGames::KordinModule
