#pragma once
// Cavish: the remote-settings module. A settings-asset field declared with a RemoteSettingAttribute
// takes part: before the first scene it gets the value cached by the last run of the same
// application version; once the module has started it gets the value the provider named for its
// key serves; offline it keeps the cached value.
//
//   Cavish::RegisterService("FirebaseRemoteConfigService", &FirebaseRemoteConfigService::Instance());
//   Cavish::RegisterConfig(Tolvane::Config());   // a module's load-time hook (Module::Inject does it)
//   Cavish::Instance().Initialize();             // the start-up chain, once consent is final
//   Cavish::Instance().WhenReady([](InitializationResult) { /* remote fields hold synced values */ });
//
// The start (after the module base's gates; the module needs no network to start):
//   - no provider registered: FailedToInitialize with NoService, nothing synced;
//   - offline: Error "No internet connection! Syncing with cached values", the cached values go
//     into the fields again and the cache is saved, FailedToInitialize with NoInternet; when the
//     network returns the module starts again (LateInitialized) and refreshes only the cache;
//   - online: Warn "DataUsageConsentManager is required for Cavish. Will continue after
//     DataUsageConsentManager initialization" while consent is not Ready, and once it has any
//     final result every provider starts; when each has reported (a failure counts) every field is
//     synced from its provider, the cache is saved and the module is Initialized.
//
// Registration, the syncs and the cache run on the main thread. Class-level state lives until
// SingletonRegistry::Reset.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SettingsAsset.h"
#include "platform/os/Network.h"
#include "platform/base/Signal.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/module/Module.h"
#include "sdk/remoteconfig/CavishConfig.h"
#include "sdk/remoteconfig/CavishDebugger.h"
#include "sdk/remoteconfig/IRemoteSettingsService.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule {

namespace detail {
struct RemoteField;
}

class Cavish : public Toskel::Module<Cavish, CavishConfig, CavishDebugger> {
 public:
  using Module::Initialize;
  using Provider = std::pair<std::string, IRemoteSettingsService*>;

  // The cache's stored-preference entry and its version entry.
  static constexpr std::string_view kCacheId = "Cavish";
  static constexpr std::string_view kVersionKey = "___version___";

  Cavish();
  ~Cavish() override;

  Utilities::ILog& Logger() override { return *logger_; }

  // Adds the provider under `name` unless the name is taken: Debug "<name> is registered.", else
  // Warn "<name> is already registered." and the first one stays. Process-wide providers outlive
  // the registry (both go at SingletonRegistry::Reset). None is ignored.
  static void RegisterService(std::string name, IRemoteSettingsService* provider);
  // Registers the remote fields of `config` and applies the cache to them at once. None: Error
  // "You can't register a null object!". An asset registered already (from configList or an
  // earlier call): nothing. A marked field with a blank key, or whose type the cache can't hold:
  // Error, left out. The first use of the cache tests its application version, so an asset
  // registered before PreInitialize never meets a value cached by another version.
  static void RegisterConfig(std::shared_ptr<engine::SettingsAsset> config);

  // The registered providers, in registration order.
  static const std::vector<Provider>& Services();
  // The provider registered under `name`, or none.
  static IRemoteSettingsService* FindService(std::string_view name);
  // The registered assets, in registration order.
  static std::vector<std::shared_ptr<engine::SettingsAsset>> ConfigList();

  // The load-time hook before the first scene (first in its phase): drops the cache when the
  // application version changed, registers the assets of configList and takes over the
  // registrations of the other modules' hooks (RemoteConfigRegistration).
  static void PreInitialize();

  // Cache id -> the default the providers hand their vendors: the first registered field's value
  // of each key (after the cache was applied), replaced by a later field whose mark says UseAsDefault.
  const std::map<std::string, KordinModule::StoredValue>& DefaultRemoteVariables() const { return defaults_; }

  // The cache entries (the version entry too).
  static const KordinModule::StoredValues& CachedValues();
  // Writes the cache to the stored preferences.
  static void SaveCache();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  using RemoteField = detail::RemoteField;

  static void InitializeConfig(const std::shared_ptr<engine::SettingsAsset>& config);
  static std::string LoadOrCreateCache(engine::SettingsAsset& asset, const engine::Field& field,
                                       const Attributes::RemoteSettingAttribute& mark);
  static void UpdateCache(IRemoteSettingsService& provider, const RemoteField& remote);
  static void SyncValue(const RemoteField& remote, const KordinModule::StoredValue& value);
  // The provider the settings name for the field's key; none, with its Error line, when there is none.
  static IRemoteSettingsService* ProviderOf(const RemoteField& remote, std::string* name);
  // Calls `sync` for every registered field whose key names a registered provider, in order.
  static void ForEachProvidedField(
      const std::function<void(const RemoteField&, IRemoteSettingsService&, const std::string&)>& sync);

  void SetReady(Toskel::InitializationResult result, Toskel::FailureReason reason);
  void InitializeServices();
  // Starts one provider; false, with an Error line, when its start threw (it counts as failed).
  bool StartService(const std::string& name, IRemoteSettingsService& provider);
  void AllServicesInitialized();
  void SyncValues();
  void LateSyncValues();
  void OfflineSyncValues();
  void OnNetworkReachabilityChanged(os::NetworkReachability reachability);

  std::shared_ptr<Utilities::Logger> logger_;
  std::map<std::string, KordinModule::StoredValue> defaults_;
  SetResult initEvent_;
  engine::ScopedConnection networkListener_;
};

}  // namespace QuillmoorGames::CavishModule
