#pragma once
// The cross-promotion module's files: the shipped cache of media in the streaming-assets folder,
// and where downloads go. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "sdk/crosspromo/models/ModuleData.h"

namespace QuillmoorGames::AshveldModule {

class AshveldUtility {
 public:
  // Streaming-assets path + "/ashveld-cache.json".
  static std::string LocalCacheFile();
  // The shipped cache, read through a web request for LocalCacheFile (waited for here). A failed
  // read: Error "Failed to load resource: <file>! <why>" and an empty cache.
  static Models::LocalCache LoadLocalCache();
  // Writes the cache as one line to LocalCacheFile (a tool's operation; nothing at run time calls it).
  static void WriteLocalCache(const Models::LocalCache& cache);
  // Makes LocalCacheFile's folder when it is missing.
  static void EnsureDirectory();

  // The file a new download is saved in: persistent-data path + "/" + a new GUID + extension.
  static std::string NewDownloadPath(std::string_view extension);
  // Whether `path` is a download's file as NewDownloadPath makes them: a GUID name (with an
  // extension of 1 to 8 letters or digits, or none) directly in the persistent-data folder.
  static bool IsDownloadPath(std::string_view path);
  // `extension` when it is "." and 1 to 8 letters or digits; none otherwise.
  static std::optional<std::string> SafeExtension(std::string_view extension);
  // Whether `path` stays inside the folder it is relative to: not blank, relative, no "..".
  static bool IsInsideFolder(std::string_view path);
};

}  // namespace QuillmoorGames::AshveldModule
