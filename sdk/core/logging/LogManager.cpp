/*
 * Keeps one shared logger per name in a process-wide registry. GetLogger and CreateLogger take the
 * registry lock, run the set-up if it is still due, and only then look the name up, so fixed
 * levels are in place before a name can be claimed. Making a logger also reads the application
 * identifier, which has its own lock and cache. Guard works apart from the registry: it asks the
 * logger it is given whether a level is on.
 */
#include "sdk/core/logging/LogManager.h"

#include <map>
#include <mutex>

#include "platform/engine/Application.h"

namespace QuillmoorGames::Utilities {
namespace {

// The registry is guarded by a lock: loggers are made from worker threads too (storage, network
// time, vendor callbacks), and two first uses of one name must give the same logger.
struct Registry {
  std::mutex mutex;
  bool setUp = false;
  LogManager::FixedLevelSource source;
  // The transparent comparator lets find take a string_view without building a string first.
  std::map<std::string, std::shared_ptr<Logger>, std::less<>> loggers;

  // Apart from the registry lock: loggers made during the set-up read it.
  std::mutex identifierMutex;
  std::optional<std::string> identifier;
};

Registry& State() {
  static Registry* registry = new Registry;  // never destroyed: logging from static destructors stays safe
  return *registry;
}

FixedLoggerLevels LevelsFromAsset() {
  std::shared_ptr<LoggerConfig> config = LoggerConfig::Load();
  // Without a config the list is empty, so no logger gets a fixed level from the set-up.
  return config ? config->FixedLevels() : FixedLoggerLevels();
}

// Runs with the registry lock held.
void SetUpLocked(Registry& registry) {
  if (registry.setUp) return;
  registry.setUp = true;
  FixedLoggerLevels fixed = registry.source ? registry.source() : LevelsFromAsset();
  for (auto& [name, level] : fixed) {
    // The first entry for a name wins: "A" at Warn followed by "A" at Error leaves "A" at Warn.
    if (registry.loggers.find(name) != registry.loggers.end()) continue;
    registry.loggers.emplace(name, std::make_shared<Logger>(name, level));
  }
}

}  // namespace

void LogManager::SetUp() {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  SetUpLocked(registry);
}

std::shared_ptr<Logger> LogManager::GetLogger(std::string_view name, Logger::LevelFunction levelFunc) {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  SetUpLocked(registry);
  if (auto found = registry.loggers.find(name); found != registry.loggers.end()) return found->second;
  // The Logger constructor takes identifierMutex while the registry lock is held. Code holding
  // identifierMutex must therefore never ask for the registry lock, or two threads could deadlock.
  auto logger = std::make_shared<Logger>(std::string(name), std::move(levelFunc));
  registry.loggers.emplace(std::string(name), logger);
  return logger;
}

void LogManager::CreateLogger(std::string_view name, LogLevel level) {
  Registry& registry = State();
  std::lock_guard lock(registry.mutex);
  SetUpLocked(registry);
  if (registry.loggers.find(name) != registry.loggers.end()) return;
  registry.loggers.emplace(std::string(name), std::make_shared<Logger>(std::string(name), level));
}

std::optional<LogMethod> LogManager::Guard(ILog& logger, LogLevel level) {
  bool enabled = false;
  switch (level) {
    case LogLevel::Debug: enabled = logger.IsDebugEnabled(); break;
    case LogLevel::Info: enabled = logger.IsInfoEnabled(); break;
    case LogLevel::Warn: enabled = logger.IsWarnEnabled(); break;
    case LogLevel::Error: enabled = logger.IsErrorEnabled(); break;
    case LogLevel::Fatal: enabled = logger.IsFatalEnabled(); break;
    // Off is a threshold, not a level to write at, so it yields no LogMethod.
    case LogLevel::Off: break;
  }
  if (!enabled) return std::nullopt;
  return LogMethod{&logger, level};
}

std::string LogManager::ApplicationIdentifier() {
  Registry& registry = State();
  std::lock_guard lock(registry.identifierMutex);
  if (!registry.identifier) registry.identifier = engine::Application::identifier();
  return *registry.identifier;
}

void LogManager::Reset(FixedLevelSource source) {
  Registry& registry = State();
  {
    // The two locks are taken one after the other, not nested. Clearing the map together with
    // setUp lets the next set-up register its fixed levels without meeting old names.
    std::lock_guard lock(registry.mutex);
    registry.loggers.clear();
    registry.setUp = false;
    registry.source = std::move(source);
  }
  {
    std::lock_guard lock(registry.identifierMutex);
    registry.identifier.reset();
  }
  detail::globalLogLevel.store(LogLevel::Debug, std::memory_order_relaxed);
}

}  // namespace QuillmoorGames::Utilities
