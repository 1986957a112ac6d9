#pragma once
// FirebaseRemoteConfigService: the remote-settings provider over Firebase remote configuration
// (provider name "FirebaseRemoteConfigService", logger "Cavish-Firebase"). Its start waits for the
// Firebase bridge, then hands the vendor its fetch settings and the module's default map, fetches
// and activates; GetValue reads the vendor's value in the form asked.
//
//   // its library's RegisterTypes, before the first scene:
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "FirebaseRemoteConfigService::Inject",
//                  &FirebaseRemoteConfigService::Inject);
//
// Start (Initialize(setResult)):
//   - no settings asset: Error "Config is null", FailedToInitialize with InvalidConfig;
//   - the timeout (10 s on "InitializationContext", or on "FirebaseRemoteConfigService" when the
//     settings say CustomInitializationTimeoutContext) runs while the bridge is not ready, or from
//     the start with StartTimeoutBeforeFirebaseSdkReady; it stops once the bridge is ready, or
//     after the fetch with StopTimeoutAfterFetchingComplete. When it runs out: FailedToInitialize
//     with Timeout, and the steps go on;
//   - the bridge fails: Error "Firebase is failed to initialize", FailedToInitialize with ThirdParty;
//   - then the steps "SetConfigSettings" (when CustomConfigSettings), "SetDefaults", "Fetch" and
//     "ActivateFirebase". A step that fails writes Fatal "Error occured while <step>. Error code:
//     <code> <message>" and aborts: FailedToInitialize with ThirdParty, activation is skipped and
//     the provider stays failed, serving the module's default map for the rest of the run. Only
//     a start that merely ran past its timeout ends Initialized once the steps are done.
//
// GetValue(type, key): before the defaults reached the vendor, or after an abort, the module's
// default for the key (none: Warn "<key> isn't in defaultValues dictionary. Returning"default"...").
// Else the vendor's value: bool, Int64, Int32 (a value beyond 32 bits throws), Single, Double,
// for an enum its number as Int64, and text for anything else (JSON fields get their text). A
// value the vendor can't read in that form throws (the module logs it and keeps its entry).
// Main thread; the steps' continuations come back there.

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/remoteconfig/RemoteSettingsService.h"
#include "sdk/remoteconfig/services/firebase/FirebaseRemoteConfigServiceConfig.h"

namespace QuillmoorGames::CavishModule::Services::Firebase {

class FirebaseRemoteConfigService final : public RemoteSettingsService<FirebaseRemoteConfigService> {
 public:
  static constexpr std::string_view kLoggerName = "Cavish-Firebase";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The timeout context of a start that does not share "InitializationContext".
  static constexpr std::string_view kOwnTimeoutContext = "FirebaseRemoteConfigService";

  using RemoteSettingsService::Initialize;

  FirebaseRemoteConfigService();

  Utilities::ILog& Logger() override { return *logger_; }

  KordinModule::StoredValue GetValue(const RemoteValueType& type, std::string_view key) override;

  // The settings, looked for at each read until found, then kept.
  static std::shared_ptr<FirebaseRemoteConfigServiceConfig> Config();
  // "FirebaseRemoteConfigService" when the settings say CustomInitializationTimeoutContext, else
  // "InitializationContext".
  static std::string_view InitializationContext();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void AbortInitialization(Toskel::FailureReason reason);
  // Stops the timeout when it runs.
  void StopRunningTimeout();
  void OnBridgeReady();
  engine::Task<void> ConfigureFirebase(engine::CancellationToken stop);
  engine::Task<void> SetConfigSettings();
  engine::Task<void> SetDefaults();
  engine::Task<void> Fetch();
  engine::Task<void> ActivateFirebase();
  // The Fatal line of a step that failed, then the abort.
  void OnStepFailed(std::string_view step, std::exception_ptr error);

  SetResult _initResult;
  engine::Task<void> chain_;  // the steps under way
  bool _timeoutStarted = false;
  bool _abortActivation = false;
  bool _firebaseDefaultConfigReady = false;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::CavishModule::Services::Firebase
