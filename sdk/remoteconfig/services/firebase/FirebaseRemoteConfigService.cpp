/*
 * Runs the Firebase start as a chain of awaited steps and answers value reads from either the
 * module's defaults or the vendor. Initialize waits for the bridge, whose readiness leads through
 * OnBridgeReady into ConfigureFirebase. Each step catches its vendor call's failure and turns it
 * into an abort, so the chain runs on and flags, not exceptions, carry the outcome. GetValue reads
 * two of those flags, _abortActivation and _firebaseDefaultConfigReady, at each call to choose its
 * source.
 */
#include "sdk/remoteconfig/services/firebase/FirebaseRemoteConfigService.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/remoteconfig/services/detail/ProviderValues.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"

namespace QuillmoorGames::CavishModule::Services::Firebase {

using engine::FieldKind;
using KordinModule::StoredValue;
using Reason = Toskel::FailureReason;
using Toskel::InitializationResult;
using Vendor = vendor::firebase::FirebaseRemoteConfig;

namespace {

// The mutex guards `config`, which is null until a load has found the asset.
struct ConfigSlot {
  std::mutex mutex;
  std::shared_ptr<FirebaseRemoteConfigServiceConfig> config;
};

// The module's defaults in the vendor's forms; a default that holds nothing has no vendor form.
std::map<std::string, vendor::firebase::DefaultValue> VendorDefaults(const std::map<std::string, StoredValue>& defaults) {
  std::map<std::string, vendor::firebase::DefaultValue> converted;
  for (const auto& [key, value] : defaults) {
    if (const bool* flag = value.TryGet<bool>()) {
      converted.emplace(key, *flag);
    } else if (const std::string* text = value.TryGet<std::string>()) {
      converted.emplace(key, *text);
    } else if (value.Is<float>() || value.Is<double>()) {
      // Float and double share the vendor's one floating form, so 0.5f and 0.5 both arrive as a
      // double.
      converted.emplace(key, detail::NumberOf(value));
    } else if (!value.IsNull()) {
      // What is left must be a whole number or an enum value; a form WholeNumberOf refuses throws,
      // and SetDefaults turns that into an abort.
      converted.emplace(key, detail::WholeNumberOf(value));
    }
  }
  return converted;
}

}  // namespace

FirebaseRemoteConfigService::FirebaseRemoteConfigService() : logger_(Utilities::LogManager::GetLogger(kLoggerName)) {}

std::shared_ptr<FirebaseRemoteConfigServiceConfig> FirebaseRemoteConfigService::Config() {
  ConfigSlot& slot = Toskel::ClassState<ConfigSlot>::Get();
  // Held across the check and the load, so two callers can't both load the asset.
  std::lock_guard lock(slot.mutex);
  if (!slot.config) slot.config = Toskel::QVUtility::LoadConfig<FirebaseRemoteConfigServiceConfig>();
  return slot.config;
}

std::string_view FirebaseRemoteConfigService::InitializationContext() {
  std::shared_ptr<FirebaseRemoteConfigServiceConfig> config = Config();
  return config && config->CustomInitializationTimeoutContext ? kOwnTimeoutContext
                                                              : Toskel::Managers::TimeoutManager::InitializationContext;
}

void FirebaseRemoteConfigService::Initialize(SetResult setResult) {
  // Stored before the first exit, since AbortInitialization reports through it.
  _initResult = std::move(setResult);
  std::shared_ptr<FirebaseRemoteConfigServiceConfig> config = Config();
  if (!config) {
    Logger().Error("Config is null");
    return AbortInitialization(Reason::InvalidConfig);
  }
  // Started before the bridge is asked, so the timeout runs even when the bridge turns out to be
  // ready.
  if (config->StartTimeoutBeforeFirebaseSdkReady) {
    StartTimeout(InitializationContext());
    _timeoutStarted = true;
  }
  FirebaseBridge::QVFirebaseBridge& bridge = FirebaseBridge::QVFirebaseBridge::Instance();
  if (bridge.Ready()) {
    OnBridgeReady();
    return;
  }
  // Reached only while the bridge is not ready; the condition keeps an early timeout from being
  // started twice.
  if (!config->StartTimeoutBeforeFirebaseSdkReady) {
    StartTimeout(InitializationContext());
    _timeoutStarted = true;
  }
  bridge.WhenReady(lifetime().Guard([this](InitializationResult result) {
    // Only this result aborts; any other one goes on to the steps.
    if (result == InitializationResult::FailedToInitialize) {
      if (!Config()->StopTimeoutAfterFetchingComplete) StopRunningTimeout();
      Logger().Error("Firebase is failed to initialize");
      return AbortInitialization(Reason::ThirdParty);
    }
    OnBridgeReady();
  }));
}

void FirebaseRemoteConfigService::OnBridgeReady() {
  if (!Config()->StopTimeoutAfterFetchingComplete) StopRunningTimeout();
  chain_ = ConfigureFirebase(lifetime().token());
}

void FirebaseRemoteConfigService::StopRunningTimeout() {
  // With the bridge ready at once and no early timeout, nothing was started, so there is nothing
  // to stop.
  if (!_timeoutStarted) return;
  // The context must be the one StartTimeout got; it is, because Config() keeps the settings once
  // found.
  StopTimeout(InitializationContext());
  _timeoutStarted = false;
}

void FirebaseRemoteConfigService::AbortInitialization(Reason reason) {
  // The reason and the flag are set before the report, so code that reacts to the result already
  // finds both.
  SetFailureReason(reason);
  _abortActivation = true;
  _initResult(InitializationResult::FailedToInitialize);
}

engine::Task<void> FirebaseRemoteConfigService::ConfigureFirebase(engine::CancellationToken stop) {
  try {
    const std::shared_ptr<FirebaseRemoteConfigServiceConfig> config = Config();
    if (config->CustomConfigSettings) co_await SetConfigSettings();
    // Checked after each await: a chain cancelled during a vendor call starts no further step and
    // reports no result.
    if (stop.isCancellationRequested()) co_return;
    co_await SetDefaults();
    if (stop.isCancellationRequested()) co_return;
    co_await Fetch();
    if (stop.isCancellationRequested()) co_return;
    // Fetch swallows its own failure, so the timeout is stopped here after a failed fetch too.
    if (config->StopTimeoutAfterFetchingComplete) StopRunningTimeout();
    co_await ActivateFirebase();
    if (stop.isCancellationRequested()) co_return;
    // A failed step leaves the provider failed: its vendor may lack keys or hold another run's
    // values, so it keeps serving the defaults. A start that only ran past its time-out goes on.
    if (!_abortActivation) _initResult(InitializationResult::Initialized);
  } catch (...) {
    if (stop.isCancellationRequested()) co_return;
    OnStepFailed("ConfigureFirebase", std::current_exception());
  }
}

engine::Task<void> FirebaseRemoteConfigService::SetConfigSettings() {
  Logger().Debug("Set config settings");
  try {
    const std::shared_ptr<FirebaseRemoteConfigServiceConfig> config = Config();
    vendor::firebase::ConfigSettings settings;
    // Both values are milliseconds on either side and need no conversion, unlike the cache
    // duration in Fetch.
    settings.FetchTimeoutInMilliseconds = config->fetchTimeout;
    settings.MinimumFetchIntervalInMilliseconds = config->minimumFetchInterval;
    engine::Task<void> set = Vendor::DefaultInstance().SetConfigSettingsAsync(settings);
    co_await set;
  } catch (...) {
    OnStepFailed("SetConfigSettings", std::current_exception());
  }
}

engine::Task<void> FirebaseRemoteConfigService::SetDefaults() {
  Logger().Debug("Set defaults");
  try {
    // The conversion runs inside the try, so a default without a vendor form fails this step like
    // a vendor error.
    engine::Task<void> set = Vendor::DefaultInstance().SetDefaultsAsync(VendorDefaults(Module().DefaultRemoteVariables()));
    co_await set;
    // Set only once the vendor has accepted the map; from here GetValue asks the vendor, even
    // while the fetch is still under way.
    _firebaseDefaultConfigReady = true;
  } catch (...) {
    // A vendor without the defaults would answer false, 0 or "" for a key it did not fetch.
    OnStepFailed("SetDefaults", std::current_exception());
  }
}

engine::Task<void> FirebaseRemoteConfigService::Fetch() {
  Logger().Debug("Fetch configurations");
  try {
    const std::shared_ptr<FirebaseRemoteConfigServiceConfig> config = Config();
    // The setting is in milliseconds and the call gets seconds: 5000 becomes 5.0. The floating
    // divisor keeps fractions, so 1500 becomes 1.5.
    engine::Task<void> fetch = config->CustomFetchCacheDuration
                                   ? Vendor::DefaultInstance().FetchAsync(config->fetchCacheDuration / 1000.0)
                                   : Vendor::DefaultInstance().FetchAsync();
    co_await fetch;
  } catch (...) {
    OnStepFailed("Fetch", std::current_exception());
  }
}

engine::Task<void> FirebaseRemoteConfigService::ActivateFirebase() {
  // The chain reaches this step even after an earlier one failed; fetched values must not go live
  // then.
  if (_abortActivation) co_return;
  Logger().Debug("Activate configurations");
  try {
    engine::Task<bool> activate = Vendor::DefaultInstance().ActivateAsync();
    // The bool answer is not read: only an exception counts as a failure.
    co_await activate;
  } catch (...) {
    OnStepFailed("ActivateFirebase", std::current_exception());
  }
}

void FirebaseRemoteConfigService::OnStepFailed(std::string_view step, std::exception_ptr error) {
  const std::string message = "Error occured while " + std::string(step);
  try {
    // Rethrown to sort the error by type; the vendor's type comes first because only it carries an
    // error code.
    std::rethrow_exception(error);
  } catch (const vendor::firebase::FirebaseException& failure) {
    Utilities::Extensions::Log(failure, message + ". " + Utilities::Format("Error code: {0} {1}", failure.ErrorCode(),
                                                                           failure.what()));
  } catch (const std::exception& failure) {
    Utilities::Extensions::Log(failure, message + ". ");
  } catch (...) {
    Utilities::Extensions::Log(std::runtime_error("unknown error"), message + ". ");
  }
  AbortInitialization(Reason::ThirdParty);
}

StoredValue FirebaseRemoteConfigService::GetValue(const RemoteValueType& type, std::string_view key) {
  if (!_firebaseDefaultConfigReady || _abortActivation) {
    const std::map<std::string, StoredValue>& defaults = Module().DefaultRemoteVariables();
    // Returns a copy, so the caller holds no reference into the module's map.
    if (auto found = defaults.find(std::string(key)); found != defaults.end()) return found->second;
    Logger().Warn(std::string(key) + " isn't in defaultValues dictionary. Returning\"default\"...");
    return StoredValue();
  }
  const vendor::firebase::ConfigValue value = Vendor::DefaultInstance().GetValue(std::string(key));
  switch (type.kind) {
    case FieldKind::Bool:
      return value.BooleanValue();
    case FieldKind::Int64:
      return value.LongValue();
    case FieldKind::Int:
      // An int field refuses an Int64 even when the number fits, hence the narrowing: 8 passes as
      // Int32, while 2^40 throws.
      return detail::NarrowToInt32(value.LongValue(), key);
    case FieldKind::Float:
      // A float field refuses a double, so the vendor's number is cast first.
      return static_cast<float>(value.DoubleValue());
    case FieldKind::Double:
      return value.DoubleValue();
    case FieldKind::Enum:
      // Not narrowed: an enum field takes any whole number form and rejects one out of range
      // itself.
      return value.LongValue();
    default:
      return value.StringValue();
  }
}

}  // namespace QuillmoorGames::CavishModule::Services::Firebase
