/*
 * Locates, reads and writes the shipped media cache, and makes and recognises the paths of
 * downloaded files. LoadLocalCache answers a failed read, unreadable JSON or a standard exception
 * with the same empty cache. NewDownloadPath and IsDownloadPath are two sides of one naming rule,
 * with SafeExtension as the part that judges extensions, so a change to one has to be matched in
 * the others.
 */
#include "sdk/crosspromo/AshveldUtility.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Guid.h"
#include "platform/engine/JsonUtility.h"
#include "platform/base/Log.h"
#include "platform/web/WebClient.h"

namespace QuillmoorGames::AshveldModule {

namespace {

// The cast matters where char is signed: a byte above 127 would arrive as a negative number, which
// std::isalnum does not accept.
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "3f2b8c1e-9d4a-4e7b-a1c2-5f6e7d8c9b0a"
bool IsGuidText(std::string_view text) {
  // 32 hex digits and 4 dashes, in groups of 8-4-4-4-12.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !IsHex(text[i])) return false;
  }
  return true;
}

}  // namespace

std::string AshveldUtility::LocalCacheFile() { return engine::Application::streamingAssetsPath() + "/ashveld-cache.json"; }

Models::LocalCache AshveldUtility::LoadLocalCache() {
  const std::string file = LocalCacheFile();
  try {
    std::shared_ptr<engine::web::Operation> operation = engine::web::WebClient::Current().Start(engine::web::Request(file));
    // The file is read on the client's thread; the start waits for it here, asleep rather than
    // spinning, so that the wait costs the main thread no time of its own.
    operation->WaitUntilDone();
    if (!operation->success()) {
      engine::Log::Error({}, "Failed to load resource: " + file + "! " +
                                 (operation->error().empty() ? engine::web::StatusName(operation->response().status())
                                                             : operation->error()));
      return {};
    }
    Models::LocalCache cache;
    // Returns a fresh empty cache, so entries read before the parse failed are dropped.
    if (!engine::JsonUtility::FromJsonOverwrite(operation->response().text(), cache)) return {};
    return cache;
  } catch (const std::exception&) {
    return {};
  }
}

void AshveldUtility::WriteLocalCache(const Models::LocalCache& cache) {
  EnsureDirectory();
  std::ofstream(LocalCacheFile(), std::ios::binary | std::ios::trunc) << engine::JsonUtility::ToJson(cache);
}

void AshveldUtility::EnsureDirectory() {
  const std::filesystem::path folder = std::filesystem::path(LocalCacheFile()).parent_path();
  std::error_code error;
  // The error_code overloads report file-system errors through `error` instead of throwing.
  if (!folder.empty() && !std::filesystem::exists(folder, error)) std::filesystem::create_directories(folder, error);
}

std::string AshveldUtility::NewDownloadPath(std::string_view extension) {
  // The extension is appended unchecked. One that SafeExtension refuses gives a path that
  // IsDownloadPath does not recognise later; an empty one is fine.
  return engine::Application::dataPath() + "/" + engine::NewGuidText() + std::string(extension);
}

bool AshveldUtility::IsDownloadPath(std::string_view path) {
  const std::string folder = engine::Application::dataPath();
  // The size test comes before the index, so path[folder.size()] is in range and at least one
  // character follows the slash. With the folder "/data", "/database/x" passes starts_with but
  // fails here, because its character 5 is 'b'.
  if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/') {
    return false;
  }
  const std::string_view name = path.substr(folder.size() + 1);
  if (name.size() == 36) return IsGuidText(name);
  // The order matters: substr(0, 36) of a shorter name is merely short and fails IsGuidText, while
  // substr(36) would throw on it. A slash passes neither check, so files in subfolders are
  // refused.
  return IsGuidText(name.substr(0, 36)) && SafeExtension(name.substr(36)).has_value();
}

std::optional<std::string> AshveldUtility::SafeExtension(std::string_view extension) {
  // The limits count the dot: ".mp4" has size 4 and passes, "." alone does not. Testing the size
  // first also keeps front() off an empty view.
  if (extension.size() < 2 || extension.size() > 9 || extension.front() != '.') return std::nullopt;
  for (char c : extension.substr(1)) {
    if (!IsLetterOrDigit(c)) return std::nullopt;
  }
  return std::string(extension);
}

bool AshveldUtility::IsInsideFolder(std::string_view path) { return engine::BuiltinResources::IsResourcePath(path); }

}  // namespace QuillmoorGames::AshveldModule
