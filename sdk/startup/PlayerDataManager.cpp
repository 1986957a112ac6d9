/*
 * Opens the SDK's player store once, as the settings direct, then works out whether this is a
 * first run or an update before it announces the result. Initialize creates the store and runs the
 * version check, which passes its findings to PlayerData. The static methods reach the store
 * through the singleton and log an error instead of failing when it is not open yet.
 */
#include "sdk/startup/PlayerDataManager.h"

#include "platform/engine/Application.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/gravish/VersionNumber.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::GameUtilities::Managers {
namespace {

using KordinModule::Kordin;
using KordinModule::KordinError;
using Models::PlayerData;
using GravishModule::VersionNumber;
using Toskel::InitializationResult;

std::string_view NameOf(KordinError error) {
  return error == KordinError::CorruptedFile ? "CorruptedFile" : "Unknown";
}

}  // namespace

PlayerDataManager::PlayerDataManager() : logger_(Utilities::LogManager::GetLogger("PlayerDataManager")) {}

const Models::GameConfig& PlayerDataManager::Config() {
  if (!_config) {
    _config = Toskel::QVUtility::LoadConfig<Models::GameConfig>();
    if (!_config) {
      // The defaults are kept in _config like a loaded asset, so the warning appears once and
      // later calls don't try to load again.
      logger_->Warn("There is no GameConfig asset; the player data uses its defaults.");
      _config = std::make_shared<Models::GameConfig>();
    }
  }
  return *_config;
}

void PlayerDataManager::Initialize(SetResult setResult) {
  // Opening again would replace the store in use, along with any values not yet saved.
  if (_kordin) return setResult(InitializationResult::Initialized);
  // The connection lasts until this method returns, so the caller's setter hears the one Emit
  // below together with the InitEvent subscribers.
  engine::ScopedConnection pending = initEvent_.Connect(std::move(setResult));
  const Models::GameConfig& config = Config();
  // With AutoSave each change saves itself, so the event is needed only without it. The member
  // keeps the subscription alive after this method ends.
  if (!config.AutoSave) saveOnGlobalEvent_ = Toskel::Managers::GlobalEventsManager::Save().Subscribe([] { Save(); });

  bool loadFailed = false;
  // The flag is captured by reference and is read right after the store is opened; the logger is
  // captured as a shared pointer of its own.
  auto onError = [&loadFailed, logger = logger_](KordinError error) {
    loadFailed = true;
    logger->ErrorFormat("Error loading kordin: {0}", NameOf(error));
  };
  if (config.DataType == Models::DataType::PersistentData) {
    _kordin = Kordin::PersistentPath("playerData", onError, config.AutoSave);
  } else {
    // An application identifier of "demo.app" gives the name "demo.app_playerData". Any DataType
    // other than PersistentData ends up here.
    _kordin = Kordin::PlayerPrefs(engine::Application::identifier() + "_playerData", onError, config.AutoSave);
  }
  // The handler above lives on this frame: later errors (a save that can't be made) are only logged.
  _kordin->ErrorCallback = [logger = logger_](KordinError error) {
    logger->ErrorFormat("Error saving kordin: {0}", NameOf(error));
  };

  // A store that failed to load is empty, and its missing "FirstSession" would read as true,
  // turning a returning player into a new one.
  if (!loadFailed) CheckIfNewVersionIsInstalled();
  // Emitted after the check, so listeners find PlayerData's facts already set.
  initEvent_.Emit(loadFailed ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
}

void PlayerDataManager::CheckIfNewVersionIsInstalled() {
  Kordin& store = *_kordin;
  const std::string running = engine::Application::version();
  // Has to be read before the running version is written below, or the old version is lost. On a
  // fresh store the default makes both versions equal, so no update is seen.
  const std::string stored = store.Get<std::string>(PlayerData::kAppVersionKey, running);
  const std::optional<VersionNumber> storedVersion = VersionNumber::Parse(stored);
  const std::optional<VersionNumber> runningVersion = VersionNumber::Parse(running);
  // A version that is no number only keeps this run from telling an update: whether it is the
  // first run still comes from the store, so a new install is never taken for a returning player.
  if (!storedVersion || !runningVersion) {
    logger_->WarnFormat("Can't compare the versions {0} and {1}; no update is detected this run.", stored, running);
  }
  // With "1.9" stored and "1.10" running this is true, since the parts compare as numbers. It is
  // also true only if both versions parsed, which makes the dereference of storedVersion below
  // valid.
  const bool updated = storedVersion && runningVersion && *runningVersion > *storedVersion;
  store.Set(PlayerData::kAppVersionKey, running);
  const bool first = store.Get<bool>(PlayerData::kFirstSessionKey, true);
  PlayerData::SetFirstSession(first);
  // On an ordinary later run neither holds, and the update facts in PlayerData are left as they
  // are.
  if (updated || first) {
    store.Set(PlayerData::kFirstSessionKey, false);
    PlayerData::SetIsGameUpdated(updated);
    PlayerData::SetPreviousVersion(updated ? std::optional(storedVersion->ToString()) : std::nullopt);
  }
}

// A borrowed pointer, null until Initialize has opened the store; callers test it on each use.
Kordin* PlayerDataManager::Store() { return Instance()._kordin.get(); }

// Has("Level") on a store not yet open logs "Kordin is null, returning false for Level".
void PlayerDataManager::LogNoStore(std::string_view what) { Instance().logger_->Error("Kordin is null, " + std::string(what)); }

bool PlayerDataManager::Has(std::string_view key) {
  if (Kordin* store = Store()) return store->Has(key);
  LogNoStore("returning false for " + std::string(key));
  return false;
}

void PlayerDataManager::Remove(std::string_view key) {
  if (Kordin* store = Store()) {
    store->storedValues.Remove(key);
    return;
  }
  LogNoStore("couldn't remove " + std::string(key));
}

void PlayerDataManager::Save() {
  if (Kordin* store = Store()) {
    store->Save();
    return;
  }
  LogNoStore("couldn't save kordin");
}

}  // namespace QuillmoorGames::GameUtilities::Managers
