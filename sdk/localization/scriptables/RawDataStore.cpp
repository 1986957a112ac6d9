/*
 * Splits a comma-separated list of paths and parses the sheets one after another into the store's
 * single text table.
 */
#include "sdk/localization/scriptables/RawDataStore.h"

#include <filesystem>
#include <vector>

#include "platform/engine/Application.h"
#include "sdk/localization/utility/DataUtility.h"

namespace QuillmoorGames::Localization::Scriptables {

void RawDataStore::Import() {
  std::vector<std::string> paths;
  std::size_t start = 0;
  // Spaces around a comma stay in the path. "a,,b" is searched from 0, 2 and 3; the empty piece at
  // 2 is dropped, and start = 5 ends the loop.
  while (start <= importPaths.size()) {
    std::size_t comma = importPaths.find(',', start);
    if (comma == std::string::npos) comma = importPaths.size();
    if (comma > start) paths.push_back(importPaths.substr(start, comma - start));
    start = comma + 1;
  }
  if (paths.empty()) return;
  Data.clear();
  for (const std::string& path : paths) {
    std::filesystem::path sheet(path);
    if (sheet.is_relative()) sheet = std::filesystem::path(engine::Application::contentPath()) / sheet;
    Utility::DataUtility::Parse(sheet.string(), '\t', false, Data);
  }
}

}  // namespace QuillmoorGames::Localization::Scriptables
