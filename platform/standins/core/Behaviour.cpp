// Behaviour files and scripted operations.

#include "platform/standins/core/Behaviour.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/base/Log.h"

namespace vendor {
namespace {

using nlohmann::json;

std::filesystem::path FileIn(const std::string& folder, VendorName vendor) {
  if (folder.empty()) return {};
  return std::filesystem::path(folder) / "Vendor" / (std::string(vendor.file) + ".json");
}

// The file's object, or none when it is missing or damaged (said on the log).
std::optional<json> ParseFile(VendorName vendor, const std::filesystem::path& path) {
  std::ifstream file(path);
  json parsed = json::parse(file, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Error(vendor.tag, "Behaviour file " + path.string() + " is damaged (not a JSON object); ignored");
    return std::nullopt;
  }
  return parsed;
}

// Parsed files, kept while the file on disk is unchanged: some vendor calls are made for every
// event, and parsing the file each time would cost more than the call itself. A file counts as
// changed when its time, size or the write generation moved (WriteBehaviour bumps it, since a
// rewrite within the file system's time granularity may keep both the time and the size).
struct CachedFile {
  bool exists = false;
  std::chrono::steady_clock::time_point checkedAt{};
  timespec time{};
  off_t size = 0;
  std::uint64_t generation = 0;
  std::shared_ptr<const std::optional<json>> value;
};
constexpr std::chrono::milliseconds kRecentLook{100};
std::mutex cacheMutex;
std::map<std::string, CachedFile, std::less<>> cache;
std::atomic<std::uint64_t> writeGeneration{0};

// `recent`: a look at the file within the last 100 ms will do (the calls made for every event,
// where asking the file system each time would cost more than the call).
std::shared_ptr<const std::optional<json>> ReadFile(VendorName vendor, const std::string& folder, bool recent) {
  static const auto none = std::make_shared<const std::optional<json>>();
  if (folder.empty()) return none;
  const std::string path = folder + "/Vendor/" + std::string(vendor.file) + ".json";
  const std::uint64_t generation = writeGeneration.load();
  const auto now = std::chrono::steady_clock::now();
  if (recent) {
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(path);
    if (found != cache.end() && found->second.generation == generation && now - found->second.checkedAt < kRecentLook) {
      return found->second.value;
    }
  }
  struct stat info{};
  const bool exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  {
    std::lock_guard lock(cacheMutex);
    auto found = cache.find(path);
    if (found != cache.end() && found->second.generation == generation && found->second.exists == exists &&
        (!exists || (found->second.size == info.st_size && found->second.time.tv_sec == info.st_mtim.tv_sec &&
                     found->second.time.tv_nsec == info.st_mtim.tv_nsec))) {
      found->second.checkedAt = now;
      return found->second.value;
    }
  }
  auto value = exists ? std::make_shared<const std::optional<json>>(ParseFile(vendor, path)) : none;
  std::lock_guard lock(cacheMutex);
  cache[path] = CachedFile{exists, now, info.st_mtim, info.st_size, generation, value};
  return value;
}

// The behaviour in force: the kept file, else the shipped one, else none.
std::shared_ptr<const std::optional<json>> CurrentBehaviour(VendorName vendor, bool recent = false) {
  auto kept = ReadFile(vendor, engine::Application::dataPath(), recent);
  if (kept->has_value()) return kept;
  return ReadFile(vendor, engine::Application::contentPath(), recent);
}

}  // namespace

json LoadBehaviour(VendorName vendor) {
  auto behaviour = CurrentBehaviour(vendor);
  return behaviour->has_value() ? **behaviour : json::object();
}

std::shared_ptr<const json> SharedBehaviour(VendorName vendor) {
  static const auto empty = std::make_shared<const json>(json::object());
  auto behaviour = CurrentBehaviour(vendor, true);
  if (!behaviour->has_value()) return empty;
  return std::shared_ptr<const json>(behaviour, &**behaviour);  // kept alive with the file it was read from
}

json LoadSection(VendorName vendor, std::string_view path) {
  auto behaviour = CurrentBehaviour(vendor, true);
  return behaviour->has_value() ? Section(**behaviour, path) : json();
}

bool WriteBehaviour(VendorName vendor, const json& behaviour) {
  const std::filesystem::path path = FileIn(engine::Application::dataPath(), vendor);
  if (path.empty()) {
    engine::Log::Error(vendor.tag, "No persistent-data folder to keep a behaviour file in");
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::trunc);
  file << behaviour.dump(2) << '\n';
  file.flush();
  ++writeGeneration;
  if (!file) {
    engine::Log::Error(vendor.tag, "Behaviour file " + path.string() + " could not be written");
    return false;
  }
  return true;
}

void LogBadField(VendorName vendor, std::string_view path, std::string_view field, const json& value) {
  engine::Log::Warning(vendor.tag, "Behaviour \"" + std::string(path) + "\": bad \"" + std::string(field) +
                                       "\" " + value.dump() + "; the default is used");
}

const json* Find(const json& behaviour, std::string_view path) {
  const json* at = &behaviour;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view key = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!at->is_object()) return nullptr;
    auto found = at->find(key);
    if (found == at->end()) return nullptr;
    at = &*found;
  }
  return at;
}

json Section(const json& behaviour, std::string_view path) {
  const json* found = Find(behaviour, path);
  return found ? *found : json();
}

Operation ReadOperation(VendorName vendor, const json& behaviour, std::string_view path, const Operation& defaults) {
  const json* entry = Find(behaviour, path);
  return ReadEntry(vendor, entry ? *entry : json(), path, defaults);
}

Operation ReadEntry(VendorName vendor, const json& entry, std::string_view path, const Operation& defaults) {
  Operation operation = defaults;
  if (entry.is_null()) return operation;
  if (!entry.is_object()) {
    LogBadField(vendor, path, "entry", entry);
    return operation;
  }
  operation.entry = entry;
  if (auto result = entry.find("result"); result != entry.end()) {
    if (*result == "succeed") operation.outcome = Outcome::Succeed;
    else if (*result == "fail") operation.outcome = Outcome::Fail;
    else if (*result == "throw") operation.outcome = Outcome::Throw;
    else LogBadField(vendor, path, "result", *result);
  }
  if (auto message = entry.find("message"); message != entry.end()) {
    if (message->is_string()) operation.message = message->get<std::string>();
    else LogBadField(vendor, path, "message", *message);
  }
  if (auto delay = entry.find("delaySeconds"); delay != entry.end()) {
    if (delay->is_number() && delay->get<double>() >= 0) operation.delaySeconds = delay->get<double>();
    else LogBadField(vendor, path, "delaySeconds", *delay);
  }
  if (auto thread = entry.find("thread"); thread != entry.end()) {
    if (*thread == "vendor") operation.delivery = Delivery::VendorThread;
    else if (*thread == "main") operation.delivery = Delivery::MainThread;
    else LogBadField(vendor, path, "thread", *thread);
  }
  return operation;
}

void LogCall(VendorName vendor, std::string_view text) {
  std::string line;  // some calls are made for every ad: one piece
  line.reserve(text.size() + 5);
  line.append("call ").append(text);
  engine::Log::Info(vendor.tag, line);
}

void LogAnswer(VendorName vendor, std::string_view text) {
  engine::Log::Info(vendor.tag, "answer " + std::string(text));
}

}  // namespace vendor
