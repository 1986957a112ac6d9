#pragma once
// PlayerDataManager: the SDK's own small player record, apart from the game's: one encrypted store
// opened during start-up, typed reads and writes by key, and the detection of a first run and of
// an application update (GameUtilities::Models::PlayerData gives those facts).
//
//   PlayerDataManager::Instance().Initialize();                      // the start-up chain's second step
//   PlayerDataManager::Instance().WhenReady([](InitializationResult result) { ... });
//   std::uint64_t level = PlayerDataManager::Get<std::uint64_t>("Level", 1);
//   PlayerDataManager::Set("Level", level + 1);
//
// Where the store lives is GameConfig's DataType: PlayerPrefs, the stored preference named by the
// application identifier and "_playerData"; PersistentData, the file of the id "playerData". With
// GameConfig's AutoSave every Set saves; without it the store is saved on the global save event
// (every pause change and quit) and by Save().
//
// Initialize opens the store once. A store that can't be read logs Error "Error loading kordin:
// CorruptedFile", reports FailedToInitialize and is used empty, without first-run detection. A
// later Initialize reports Initialized again without opening anything.
//
// First run and update, from "FirstSession" (absent: true) and "AppVersion" (absent: the running
// version): a first run when "FirstSession" says so; an update when both versions are numbers of
// two to four dot-separated parts and the running one is higher (1.10 > 1.9, 1.2.0 > 1.2). A
// version that is no such number (1.3b) only skips the update comparison. Either way the store
// then holds "AppVersion" = the running version and "FirstSession" = false.
//
// Before the store is open Get gives the default, Has false, and Set, Remove and Save do nothing,
// each with an Error line. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Signal.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/AsyncSingleton.h"
#include "sdk/startup/GameConfig.h"
#include "sdk/storage/Kordin.h"

namespace QuillmoorGames::GameUtilities::Managers {

class PlayerDataManager : public Toskel::AsyncSingleton<PlayerDataManager> {
 public:
  using AsyncSingleton::Initialize;
  using InitializationResult = Toskel::InitializationResult;

  // The stored value of type T, or `defaultValue` when the key is missing or holds another type.
  template <KordinModule::KordinStorable T>
  static T Get(std::string_view key, T defaultValue);
  template <class T>
    requires KordinModule::KordinStorable<std::remove_cvref_t<T>>
  static void Set(std::string key, T&& value);
  static void Set(std::string key, const char* text) { Set(std::move(key), std::string(text)); }
  static bool Has(std::string_view key);
  // Takes the key out of the store; the saved form loses it at the next save.
  static void Remove(std::string_view key);
  static void Save();

  // The start-up settings (loaded on first read); a missing asset reads as the defaults.
  const Models::GameConfig& Config();

  // Raised with the result of the start that opens the store, which keeps its result setter here
  // until then.
  engine::Sink<void(InitializationResult)> InitEvent() { return initEvent_; }

  Utilities::ILog& Logger() { return *logger_; }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  friend class Toskel::AsyncSingleton<PlayerDataManager>;
  PlayerDataManager();

  // The open store, or none.
  static KordinModule::Kordin* Store();
  // Error "Kordin is null, <what>".
  static void LogNoStore(std::string_view what);
  void CheckIfNewVersionIsInstalled();

  std::shared_ptr<Utilities::Logger> logger_;
  std::shared_ptr<KordinModule::Kordin> _kordin;
  std::shared_ptr<Models::GameConfig> _config;
  engine::Signal<void(InitializationResult)> initEvent_;
  engine::ScopedConnection saveOnGlobalEvent_;
};

template <KordinModule::KordinStorable T>
T PlayerDataManager::Get(std::string_view key, T defaultValue) {
  if (KordinModule::Kordin* store = Store()) return store->Get<T>(key, std::move(defaultValue));
  LogNoStore("returning defaultValue for " + std::string(key));
  return defaultValue;
}

template <class T>
  requires KordinModule::KordinStorable<std::remove_cvref_t<T>>
void PlayerDataManager::Set(std::string key, T&& value) {
  if (KordinModule::Kordin* store = Store()) return store->Set(std::move(key), std::forward<T>(value));
  LogNoStore("couldn't save " + key);
}

}  // namespace QuillmoorGames::GameUtilities::Managers
