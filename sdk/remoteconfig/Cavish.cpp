/*
 * Fills marked fields of settings assets with remote values, by way of a cache that outlasts the
 * run. Registration puts the cached value into the field, or the field's value into the cache, and
 * adds the field to a shared list. The start fails without providers, re-applies the cache when
 * offline, or waits for consent and starts the providers. Once the last one has reported, values
 * go from provider to cache to field, and a late start stops at the cache. Lists and cache are
 * class-level state; defaults and the result callback belong to the instance.
 */
#include "sdk/remoteconfig/Cavish.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Application.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/RemoteConfigRegistration.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/singletons/Singleton.h"
#include "sdk/remoteconfig/CavishUtility.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::CavishModule {

using Attributes::RemoteSettingAttribute;
using KordinModule::StoredValue;
using Reason = Toskel::FailureReason;
using Toskel::InitializationResult;
using Toskel::Managers::InternetConnectionManager;

namespace detail {

// A registered remote field: where it lives, its mark and its cache entry.
struct RemoteField {
  // Shared ownership keeps the asset, and with it the field described below, alive as long as the
  // entry is listed.
  std::shared_ptr<engine::SettingsAsset> asset;
  // Points at the element met while walking the asset's field list, so that list must stay in
  // place while this entry exists.
  const engine::Field* field;
  RemoteSettingAttribute mark;
  // The key of both the cache entry and the default value of this field.
  std::string cacheId;
};

}  // namespace detail

namespace {

// The module's class-level state, forgotten by SingletonRegistry::Reset.
struct CavishState : Toskel::Singleton<CavishState> {
  // The pointers are not owned; nothing here deletes a provider.
  std::vector<Cavish::Provider> services;
  std::vector<std::shared_ptr<engine::SettingsAsset>> configs;
  // In registration order, which is the order every sync walks.
  std::vector<detail::RemoteField> fields;
  // Null until Cache() runs for the first time, so other code must go through Cache() before
  // touching it.
  std::shared_ptr<KordinModule::KordinPlayerPrefs> cache;
};

// The cache, read on first use. A cache of another application version is emptied first, so no
// field ever starts with a value of another version.
KordinModule::StoredValues& Cache() {
  CavishState& state = CavishState::Instance();
  if (!state.cache) {
    state.cache = KordinModule::Kordin::PlayerPrefs(std::string(Cavish::kCacheId));
    KordinModule::StoredValues& values = state.cache->storedValues;
    const StoredValue* version = values.Find(Cavish::kVersionKey);
    // A missing version entry, or one that isn't a string, counts as another version and empties
    // the cache too.
    const std::string* text = version ? version->TryGet<std::string>() : nullptr;
    if (!text || *text != engine::Application::version()) {
      // The keys are gathered first because removing entries while walking the same container
      // would disturb the walk.
      std::vector<std::string> keys;
      for (const auto& entry : values) keys.push_back(entry.key);
      for (const std::string& key : keys) values.Remove(key);
      // Marks the emptied cache as belonging to this version. With "1.0" stored and "1.1" running,
      // the old entries go and "1.1" is set, in memory until SaveCache writes it.
      values.Set(std::string(Cavish::kVersionKey), engine::Application::version());
    }
  }
  return state.cache->storedValues;
}

}  // namespace

Cavish::Cavish() : logger_(Utilities::LogManager::GetLogger("Cavish")) {}

Cavish::~Cavish() = default;

// A null provider is dropped without a log line, and a taken name keeps its first provider, so the
// order of registration decides which one wins.
void Cavish::RegisterService(std::string name, IRemoteSettingsService* provider) {
  if (!provider) return;
  std::vector<Provider>& services = CavishState::Instance().services;
  Utilities::ILog& log = Instance().Logger();
  if (FindService(name)) {
    log.Warn(name + " is already registered.");
    return;
  }
  log.Debug(name + " is registered.");
  // The name is moved only here, after the lookup and the log line have used it.
  services.emplace_back(std::move(name), provider);
}

const std::vector<Cavish::Provider>& Cavish::Services() { return CavishState::Instance().services; }

IRemoteSettingsService* Cavish::FindService(std::string_view name) {
  for (const Provider& provider : CavishState::Instance().services) {
    if (provider.first == name) return provider.second;
  }
  return nullptr;
}

std::vector<std::shared_ptr<engine::SettingsAsset>> Cavish::ConfigList() { return CavishState::Instance().configs; }

const KordinModule::StoredValues& Cavish::CachedValues() { return Cache(); }

void Cavish::SaveCache() {
  // Called for its side effect: it creates the cache object that the next line dereferences.
  Cache();
  CavishState::Instance().cache->Save();
}

void Cavish::PreInitialize() {
  // Comes before any asset is registered, so that entries of another version are gone before a
  // field is compared with them.
  Cache();
  if (std::shared_ptr<CavishConfig> config = Config()) {
    for (const std::shared_ptr<engine::SettingsAsset>& asset : config->ConfigLists()) {
      std::vector<std::shared_ptr<engine::SettingsAsset>>& configs = CavishState::Instance().configs;
      // An asset listed twice, or registered earlier, is skipped; a second pass would list its
      // fields twice and sync them twice.
      if (std::find(configs.begin(), configs.end(), asset) != configs.end()) continue;
      Instance().Logger().InfoFormat("Fetching remote values from {0}", asset->name());
      configs.push_back(asset);
      InitializeConfig(asset);
    }
  }
  // Installed last, so the assets named by the settings are registered ahead of those that arrive
  // through this callback. RegisterConfig drops the ones already listed.
  Toskel::RemoteConfigRegistration::Install(
      [](std::shared_ptr<engine::SettingsAsset> config) { RegisterConfig(std::move(config)); });
}

void Cavish::RegisterConfig(std::shared_ptr<engine::SettingsAsset> config) {
  if (!config) {
    Instance().Logger().Error("You can't register a null object!");
    return;
  }
  std::vector<std::shared_ptr<engine::SettingsAsset>>& configs = CavishState::Instance().configs;
  if (std::find(configs.begin(), configs.end(), config) != configs.end()) return;
  configs.push_back(config);
  InitializeConfig(config);
}

// Fields without the mark are passed over. A marked field that fails a check is logged and skipped
// alone, and the rest of the asset is still registered.
void Cavish::InitializeConfig(const std::shared_ptr<engine::SettingsAsset>& config) {
  Cavish& module = Instance();
  for (const engine::Field& field : config->fields()) {
    const RemoteSettingAttribute* mark = field.Attribute<RemoteSettingAttribute>();
    if (!mark) continue;
    if (CavishUtility::IsBlank(mark->Name())) {
      // No provider could be asked for it, and its cache id would follow the asset's and the
      // field's names rather than a key.
      module.Logger().Error(field.name() + " of " + config->name() + " has a blank remote key; it is left out");
      continue;
    }
    if (!CavishUtility::CanHold(field, mark->ParserType())) {
      module.Logger().Error(mark->Name() + " (" + field.name() + ") is a " + field.typeName() +
                            ", which remote settings can't hold without the JSON parser; it is left out");
      continue;
    }
    // Must run before the default is taken, because it may write the cached value into the field
    // that ExtractValue reads below.
    const std::string cacheId = LoadOrCreateCache(*config, field, *mark);
    // The first field with an id sets its default; a later one replaces it only when its mark asks
    // for that. The same id can come up again because it is built from the remote key.
    auto held = module.defaults_.find(cacheId);
    if (held == module.defaults_.end()) {
      held = module.defaults_.emplace(cacheId, CavishUtility::ExtractValue(*config, field, mark->ParserType())).first;
    } else if (mark->UseAsDefault()) {
      held->second = CavishUtility::ExtractValue(*config, field, mark->ParserType());
    }
    CavishState::Instance().fields.push_back({config, &field, *mark, cacheId});
    module.Logger().DebugFormat("{0} ({1} - cache id: {2}) is waiting for configuration with default value: {3}",
                                mark->Name(), field.name(), cacheId, CavishUtility::ToText(held->second));
  }
}

// Returns the id on each path, including failures, so the caller can list the field anyway. What
// differs is which side wins: a usable cached value goes into the field, while a missing or unfit
// entry is replaced by the field's own value.
std::string Cavish::LoadOrCreateCache(engine::SettingsAsset& asset, const engine::Field& field,
                                      const RemoteSettingAttribute& mark) {
  KordinModule::StoredValues& cache = Cache();
  const std::string id = CavishUtility::GetCacheId(mark.Name(), asset, field);
  const RemoteSettingAttribute::Parser parser = mark.ParserType();
  const StoredValue* entry = cache.Find(id);
  if (!entry) {
    cache.Set(id, CavishUtility::ExtractValue(asset, field, parser));
    return id;
  }
  // A copy, so that reading null as empty text for a string field leaves the cache entry itself
  // null.
  StoredValue value = *entry;
  if (value.IsNull() && field.kind() == engine::FieldKind::String) value = std::string();
  Utilities::ILog& log = Instance().Logger();

  if (parser == RemoteSettingAttribute::Parser::JSON && value.Is<std::string>()) {
    const std::string& text = *value.TryGet<std::string>();
    // Empty text means there is nothing to parse: the field keeps the asset's value and no error
    // is logged.
    if (text.empty()) return id;
    // With exceptions switched off, bad text gives a discarded value, which is tested below,
    // instead of a throw.
    const engine::Json parsed = engine::Json::parse(text, nullptr, false);
    std::string problem = "not JSON text";
    if (!parsed.is_discarded() && field.Set(asset, parsed, &problem)) return id;
    // Reached for text that doesn't parse and for JSON the field refuses. The cache entry is left
    // as it is, unlike the mismatch at the end of this method, which overwrites it.
    log.Error(Utilities::Format("Couldn't parse {0} ({1}): {2}", field.name(), field.typeName(), text),
              std::invalid_argument(problem));
    return id;
  }
  if (parser == RemoteSettingAttribute::Parser::JSON && value.IsNull()) return id;

  // Prepared for the form check, which gives no reason of its own. If the form fits but Set
  // refuses the value, Set is handed this string to put its own reason in.
  std::string problem = "the cache holds a " + CavishUtility::FormName(value) + ", the field is a " + field.typeName();
  if (!CavishUtility::HasFieldForm(value, field, parser) ||
      !field.Set(asset, CavishUtility::ToJson(value), &problem)) {
    // An entry the field can't take (another form, out of the field's range) gives way to the asset's value.
    log.Error("Re-adding " + mark.Name() + " to cache", std::invalid_argument(problem));
    cache.Set(id, CavishUtility::ExtractValue(asset, field, parser));
  }
  return id;
}

IRemoteSettingsService* Cavish::ProviderOf(const RemoteField& remote, std::string* name) {
  Utilities::ILog& log = Instance().Logger();
  const std::string& key = remote.mark.Name();
  std::shared_ptr<CavishConfig> config = Config();
  // The empty iterator only gives the expression a value when there are no settings; the condition
  // below tests for that first, so it isn't compared.
  const auto entry = config ? config->settingProviderMap.find(key) : decltype(config->settingProviderMap.end()){};
  if (!config || entry == config->settingProviderMap.end() ||
      CavishUtility::IsBlank(entry->second)) {
    log.ErrorFormat("{0} doesn't have any provider", key);
    return nullptr;
  }
  IRemoteSettingsService* provider = FindService(entry->second);
  if (!provider) {
    log.ErrorFormat("{0} has an invalid provider! ({1})", key, entry->second);
    return nullptr;
  }
  *name = entry->second;
  return provider;
}

void Cavish::UpdateCache(IRemoteSettingsService& provider, const RemoteField& remote) {
  StoredValue value;
  try {
    value = provider.GetValue(RemoteValueType::Of(*remote.field), remote.mark.Name());
  } catch (const std::exception& error) {
    Instance().Logger().Error("Couldn't update cache for " + remote.mark.Name() + " (" + remote.field->typeName() + ")",
                              error);
    // Returns before the cache is written, so a failed fetch keeps the earlier entry and
    // SyncValues applies that one instead.
    return;
  }
  Cache().Set(remote.cacheId, std::move(value));
}

void Cavish::SyncValue(const RemoteField& remote, const StoredValue& value) {
  const engine::Field& field = *remote.field;
  Utilities::ILog& log = Instance().Logger();
  // Values for the JSON parser skip the form check, since their cached form, such as text, needn't
  // match the type of the field.
  if (remote.mark.ParserType() != RemoteSettingAttribute::Parser::JSON &&
      !CavishUtility::HasFieldForm(value, field, remote.mark.ParserType())) {
    log.Error("Couldn't set value to: " + field.name() + " (" + field.typeName() + ")",
              std::invalid_argument("the value is a " + CavishUtility::FormName(value) + ", the field is a " +
                                    field.typeName()));
    return;
  }
  SetRemoteField(*remote.asset, field, CavishUtility::ToJson(value), log);
}

void Cavish::Initialize(SetResult setResult) {
  // Kept as a member because the result usually comes later, from a callback, and
  // OnNetworkReachabilityChanged reports through it again.
  initEvent_ = std::move(setResult);
  // Tested before the network, so without providers the cached values aren't re-applied even when
  // offline.
  if (Services().empty()) return SetReady(InitializationResult::FailedToInitialize, Reason::NoService);
  if (InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable) {
    Logger().Error("No internet connection! Syncing with cached values");
    OfflineSyncValues();
    SetReady(InitializationResult::FailedToInitialize, Reason::NoInternet);
    // Connected only on the offline path; a start that finds the network has no need to listen.
    networkListener_ = InternetConnectionManager::NetworkReachabilityChanged().Connect(
        [](os::NetworkReachability reachability) { Instance().OnNetworkReachabilityChanged(reachability); });
    return;
  }
  DataUsageConsent::DataUsageConsentManager& consent = DataUsageConsent::DataUsageConsentManager::Instance();
  if (!consent.Ready()) {
    Logger().Warn(
        "DataUsageConsentManager is required for Cavish. Will continue after DataUsageConsentManager initialization");
  }
  // Any final consent result will do: the providers' vendors ask consent themselves.
  consent.WhenReady(lifetime().Guard([this](InitializationResult) { InitializeServices(); }));
}

// News that the network is still missing is ignored and the listener stays. The order below
// matters: the late flag must be set before the restart, as AllServicesInitialized chooses its
// sync by it.
void Cavish::OnNetworkReachabilityChanged(os::NetworkReachability reachability) {
  if (reachability == os::NetworkReachability::NotReachable) return;
  // Disconnected first, so that further changes don't start the module again. If the restart finds
  // itself offline, Initialize connects a new listener.
  networkListener_.Disconnect();
  SetLateInitialized(true);
  // Takes back the earlier failed result before the module is started anew.
  SetReady(InitializationResult::NotInitialized, Reason::Unknown);
  Initialize();
}

void Cavish::SetReady(InitializationResult result, Reason reason) {
  // Set before the result is sent, so whoever reacts to the result reads the reason that goes with
  // it.
  SetFailureReason(reason);
  initEvent_(result);
}

void Cavish::InitializeServices() {
  // A copy: a provider that registers another while it starts must not move the list underneath.
  const std::vector<Provider> providers = Services();
  // Shared, because the lambda below is copied into each provider's callback and all copies must
  // add to one count.
  auto count = std::make_shared<std::size_t>(0);
  auto reported = [this, count, total = providers.size()](const std::string& name, InitializationResult result) {
    ++*count;
    Logger().InfoFormat("{0}Initialized service {1}/{2}: {3}; Status: {4}", LateInitialized() ? "Late" : "", *count,
                        total, name, result);
    // Relies on one report per provider. With two providers, where the first throws and the second
    // succeeds, the count goes to 1 and then 2, and the sync starts on the second report. A
    // provider that stays silent would hold the module back.
    if (*count == total) AllServicesInitialized();
  };
  for (const auto& [name, provider] : providers) {
    if (!StartService(name, *provider)) {
      // Reported here and then skipped: also waiting on this provider could count it twice.
      reported(name, InitializationResult::FailedToInitialize);
      continue;
    }
    // Copies the name, because the local list it refers to is gone when a provider reports after
    // this method has returned.
    provider->WhenReady(lifetime().Guard([reported, name = name](InitializationResult result) { reported(name, result); }));
  }
}

bool Cavish::StartService(const std::string& name, IRemoteSettingsService& provider) {
  // A vendor that throws must not keep the other providers from starting nor the module from reporting.
  try {
    provider.Initialize();
    return true;
  } catch (const std::exception& error) {
    Logger().Error(name + " failed to initialize", error);
  } catch (...) {
    Logger().Error(name + " failed to initialize");
  }
  return false;
}

// The sync comes before the ready result, so code waiting for that result finds the new values
// already in place.
void Cavish::AllServicesInitialized() {
  if (LateInitialized()) {
    LateSyncValues();
  } else {
    SyncValues();
  }
  SetReady(InitializationResult::Initialized, Reason::Unknown);
}

void Cavish::SyncValues() {
  ForEachProvidedField([](const RemoteField& remote, IRemoteSettingsService& provider, const std::string& name) {
    Instance().Logger().DebugFormat("{0} is synced by {1}", remote.mark.Name(), name);
    UpdateCache(provider, remote);
    // Reads the entry back from the cache, so the field gets the fresh value or, after a failed
    // fetch, the one cached before.
    if (const StoredValue* entry = Cache().Find(remote.cacheId)) SyncValue(remote, *entry);
  });
  SaveCache();
}

// Leaves the fields alone, so values don't change under a game already running. The refreshed
// entries reach the fields when they are registered in the next run, provided the application
// version is the same.
void Cavish::LateSyncValues() {
  ForEachProvidedField([](const RemoteField& remote, IRemoteSettingsService& provider, const std::string& name) {
    Instance().Logger().DebugFormat("{0} cache value is synced by {1} [LATE INITIALIZE]", remote.mark.Name(), name);
    UpdateCache(provider, remote);
  });
  SaveCache();
}

void Cavish::ForEachProvidedField(
    const std::function<void(const RemoteField&, IRemoteSettingsService&, const std::string&)>& sync) {
  // Works on a copy, since a callback that registers another asset would grow the shared list
  // during the walk. Fields added that way are not visited in this pass.
  const std::vector<RemoteField> fields = CavishState::Instance().fields;
  for (const RemoteField& remote : fields) {
    std::string name;
    if (IRemoteSettingsService* provider = ProviderOf(remote, &name)) sync(remote, *provider, name);
  }
}

// Doesn't ask for a provider: fields whose key has none get their cached value here too, whereas
// the online syncs skip them.
void Cavish::OfflineSyncValues() {
  const std::vector<RemoteField> fields = CavishState::Instance().fields;
  for (const RemoteField& remote : fields) {
    const StoredValue* entry = Cache().Find(remote.cacheId);
    const StoredValue value = entry ? *entry : StoredValue();
    SyncValue(remote, value);
    Logger().DebugFormat("{0} is synced from cache: \"{1}\"", remote.mark.Name(), CavishUtility::ToText(value));
  }
  SaveCache();
}

// First of the phase before the first scene, so that the cache is ready before any module's hook
// registers its settings.
// After the first scene: the debug page, and the start when the settings say AutoInitialize.
}  // namespace QuillmoorGames::CavishModule
