// The resource cache of an engine, and reading content files.

#include "platform/engine/BuiltinResources.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/Memory.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/detail/Content.h"

namespace engine {

namespace detail {
extern const char* const kBuildCommitHash;  // written by the build (cmake/CommitHash.cmake)
}

namespace {

using detail::kContentTag;

// Texts that ship inside the executable rather than as files.
const char* BuiltInText(std::string_view path) {
  // An empty hash counts as no built-in text, so LoadText() goes on to look for a file of that
  // name.
  if (path == "commit_hash" && *detail::kBuildCommitHash) return detail::kBuildCommitHash;
  return nullptr;
}

std::filesystem::path FileOf(std::string_view path, std::string_view extension) {
  std::string file(path);
  // Appended rather than set as the path's extension, so a dot in the name survives: "ui/v1.2"
  // becomes "ui/v1.2.json", not "ui/v1.json".
  file += extension;
  return detail::ContentFile("Resources/" + file);
}

bool IsFile(const std::filesystem::path& path) {
  // With an error code the check doesn't throw. A missing file, or the empty path ContentFile()
  // gives without a content folder, simply counts as no file.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Every resource the engine loaded so far; none is a load that found nothing.
struct ResourceCache {
  // Kept apart from `parsed` because one path can be asked for both ways: the raw text of a .json
  // file here, the object read from it there.
  std::unordered_map<std::string, std::shared_ptr<Asset>> texts;
  std::unordered_map<std::string, std::shared_ptr<Asset>> parsed;
};

std::shared_ptr<Asset> LoadText(const std::string& path) {
  if (const char* builtIn = BuiltInText(path)) return std::make_shared<TextAsset>(builtIn);
  // The .txt file wins when both exist. If the file found can't be read, the load ends with an
  // error and does not fall back to the other extension.
  for (std::string_view extension : {".txt", ".json"}) {
    std::filesystem::path file = FileOf(path, extension);
    if (!IsFile(file)) continue;
    std::optional<std::string> text = detail::ReadTextFile(file);
    if (!text) {
      Log::Error(kContentTag, "Resources/" + path + std::string(extension) + " can't be read; not loaded");
      return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(*text));
  }
  return nullptr;
}

std::shared_ptr<Asset> LoadParsed(const std::string& path, const detail::AssetRequest& request) {
  // Parsed assets come from .json alone; a .txt file of the same name is not considered. A missing
  // file gives null without a log line, since Load() callers may just be asking.
  std::filesystem::path file = FileOf(path, ".json");
  if (!IsFile(file)) return nullptr;
  std::string name = detail::ResourceFileName(path);
  std::optional<std::string> text = detail::ReadTextFile(file);
  if (!text) {
    Log::Error(kContentTag, name + " can't be read; not loaded");
    return nullptr;
  }
  std::optional<Json> document = detail::ParseJson(*text, name);
  if (!document) return nullptr;
  // Object files are read by their own class and leave here; the field reader below serves the
  // settings kinds only.
  if (request.kind == detail::AssetRequest::Kind::ObjectFile) return ObjectFile::Read(*document, name);
  FieldReader reader;
  std::shared_ptr<Asset> asset = detail::ReadSettings(*document, request, reader);
  // Reported before the result is decided, so the log also names the problems of an asset that is
  // dropped. Issues that don't make the reader fail still let the asset through.
  detail::ReportIssues(name, reader);
  return reader.failed() ? nullptr : asset;
}

}  // namespace

std::string Asset::name() const {
  // "ui/icons/star" gives "star", and a path without a slash is its own name.
  std::size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool BuiltinResources::IsResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  // A NUL would end the file name early in the system call, and a backslash separates folders on
  // some platforms, so neither may hide inside a segment.
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Checks the path segment by segment. For "a//b" the first pass takes "a" and moves start to 2,
  // where the next slash stands at once, so the segment is empty and the path is refused. Refusing
  // ".." keeps a path from climbing out of Resources/.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    std::string_view segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool BuiltinResources::Exists(std::string_view path) {
  if (!IsResourcePath(path)) return false;
  if (BuiltInText(path)) return true;
  // Tells only that a file is there; Load() can still give null when its content is invalid or of
  // another type.
  return IsFile(FileOf(path, ".json")) || IsFile(FileOf(path, ".txt"));
}

std::shared_ptr<Asset> BuiltinResources::Load(std::string_view path, const detail::AssetRequest& request) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error(kContentTag, "No engine is running; can't load " + std::string(path));
    return nullptr;
  }
  if (!IsResourcePath(path)) {
    std::string quoted(path);  // GCC 12 warns falsely about "..." + std::string&& here
    Log::Warning(kContentTag, '"' + quoted + "\" is not a resource path; nothing loaded");
    return nullptr;
  }
  ResourceCache& cache = EngineLocal<ResourceCache>::Get(*engine);
  bool text = request.kind == detail::AssetRequest::Kind::Text;
  auto& entries = text ? cache.texts : cache.parsed;
  std::string key(path);
  auto it = entries.find(key);
  // Tests for a missing entry, not for a null one: null is a remembered miss. A failing file is
  // thus read and logged once, until UnloadUnreferencedAssets() forgets the miss.
  if (it == entries.end()) {
    std::shared_ptr<Asset> loaded = text ? LoadText(key) : LoadParsed(key, request);
    // Set here for all kinds of asset, because the loaders leave it empty and Asset::name() is cut
    // from it.
    if (loaded) loaded->path_ = key;
    it = entries.emplace(key, std::move(loaded)).first;
  }
  const std::shared_ptr<Asset>& asset = it->second;
  // The cache goes by path and not by type, so the first successful load fixes what the asset is.
  // A later request for another type gets null and an error, while the cached asset stays for
  // callers it suits.
  if (asset && !request.accepts(*asset)) {
    Log::Error(kContentTag, key + " is a " + SimpleTypeName(typeid(*asset)) + ", not a " + request.typeName);
    return nullptr;
  }
  return asset;
}

std::size_t Memory::UnloadUnreferencedAssets() {
  std::size_t dropped = 0;
  if (Engine* engine = Engine::Current()) {
    ResourceCache& cache = EngineLocal<ResourceCache>::Get(*engine);
    for (auto* entries : {&cache.texts, &cache.parsed}) {
      std::erase_if(*entries, [&dropped](const auto& entry) {
        if (!entry.second) return true;  // a miss: look at the file again next time
        // The cache itself holds one reference, so a count above 1 means someone else still uses
        // the asset.
        if (entry.second.use_count() > 1) return false;
        // Only real assets are counted; forgotten misses are not part of the result.
        ++dropped;
        return true;
      });
    }
  }
  Log::Debug("Memory", "Unloaded " + std::to_string(dropped) + " unreferenced assets");
  return dropped;
}

namespace detail {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  // Inserting an empty file sets the fail bit on `text`, not on `file`, so an empty file still
  // comes back as an empty string rather than none.
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(text).str();
}

std::optional<Json> ParseJson(const std::string& text, std::string_view file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the bracket.
    std::string message = error.what();
    // Cuts through the first "] " and keeps the rest; a message without that mark is logged whole.
    if (std::size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    Log::Error(kContentTag, std::string(file) + " is not valid JSON: " + message + "; not loaded");
    return std::nullopt;
  }
}

void ReportIssues(std::string_view file, const FieldReader& reader) {
  for (const FieldReader::Issue& issue : reader.issues()) {
    // The ending added below tells the outcome: an error concerns the whole file, a warning just
    // the place it names.
    std::string line = std::string(file) + " at " + issue.place + ": " + issue.message;
    if (issue.error) {
      Log::Error(kContentTag, line + "; not loaded");
    } else {
      Log::Warning(kContentTag, line + "; skipped");
    }
  }
}

// The short name used in log messages; the real location on disk comes from ContentFile().
std::string ResourceFileName(std::string_view path) {
  std::string name = "Resources/";
  name += path;
  return name + ".json";
}

std::filesystem::path ContentFile(std::string_view relative) {
  const std::string& folder = Application::contentPath();
  // With no content folder set, the result is empty instead of a relative path, which would be
  // looked up in the working directory.
  return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / relative;
}

}  // namespace detail

}  // namespace engine
