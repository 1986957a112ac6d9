// Behaviour files and scripted operations.

#include "platform/standins/core/Behaviour.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace vendor {
namespace {

using nlohmann::json;

std::filesystem::path FileIn(const std::string& folder, VendorName vendor) {
  if (folder.empty()) return {};
  return std::filesystem::path(folder) / "Vendor" / (std::string(vendor.file) + ".json");
}

// The file's object, or none when it is missing or damaged (said on the log).
std::optional<json> ReadFile(VendorName vendor, const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path);
  json parsed = json::parse(file, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Error(vendor.tag, "Behaviour file " + path.string() + " is damaged (not a JSON object); ignored");
    return std::nullopt;
  }
  return parsed;
}

void BadField(VendorName vendor, std::string_view path, std::string_view field, const json& value) {
  engine::Log::Warning(vendor.tag, "Behaviour \"" + std::string(path) + "\": bad \"" + std::string(field) +
                                       "\" " + value.dump() + "; the default is used");
}

}  // namespace

json LoadBehaviour(VendorName vendor) {
  if (auto kept = ReadFile(vendor, FileIn(engine::Application::dataPath(), vendor))) return *kept;
  if (auto shipped = ReadFile(vendor, FileIn(engine::Application::contentPath(), vendor))) return *shipped;
  return json::object();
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
  if (!file) {
    engine::Log::Error(vendor.tag, "Behaviour file " + path.string() + " could not be written");
    return false;
  }
  return true;
}

json Section(const json& behaviour, std::string_view path) {
  const json* at = &behaviour;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string key(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!at->is_object()) return nullptr;
    auto found = at->find(key);
    if (found == at->end()) return nullptr;
    at = &*found;
  }
  return *at;
}

Operation ReadOperation(VendorName vendor, const json& behaviour, std::string_view path, const Operation& defaults) {
  Operation operation = defaults;
  const json entry = Section(behaviour, path);
  if (entry.is_null()) return operation;
  if (!entry.is_object()) {
    BadField(vendor, path, "entry", entry);
    return operation;
  }
  operation.entry = entry;
  if (auto result = entry.find("result"); result != entry.end()) {
    if (*result == "succeed") operation.outcome = Outcome::Succeed;
    else if (*result == "fail") operation.outcome = Outcome::Fail;
    else if (*result == "throw") operation.outcome = Outcome::Throw;
    else BadField(vendor, path, "result", *result);
  }
  if (auto message = entry.find("message"); message != entry.end()) {
    if (message->is_string()) operation.message = message->get<std::string>();
    else BadField(vendor, path, "message", *message);
  }
  if (auto delay = entry.find("delaySeconds"); delay != entry.end()) {
    if (delay->is_number() && delay->get<double>() >= 0) operation.delaySeconds = delay->get<double>();
    else BadField(vendor, path, "delaySeconds", *delay);
  }
  if (auto thread = entry.find("thread"); thread != entry.end()) {
    if (*thread == "vendor") operation.delivery = Delivery::VendorThread;
    else if (*thread == "main") operation.delivery = Delivery::MainThread;
    else BadField(vendor, path, "thread", *thread);
  }
  return operation;
}

void LogCall(VendorName vendor, std::string_view text) { engine::Log::Info(vendor.tag, "call " + std::string(text)); }

void LogAnswer(VendorName vendor, std::string_view text) {
  engine::Log::Info(vendor.tag, "answer " + std::string(text));
}

}  // namespace vendor
