#pragma once
// AdmostRemoteConfigService: the remote-settings provider over the Admost SDK's remote
// configuration (provider name "AdmostRemoteConfigService", logger "Cavish-Admost"). It has no
// settings of its own: its start only waits for the Admost bridge, and GetValue asks the SDK with
// the module's default as the SDK's fallback.
//
//   // its library's RegisterTypes, before the first scene:
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "AdmostRemoteConfigService::Inject",
//                  &AdmostRemoteConfigService::Inject);
//
// Start: the bridge ready: Initialized at once, inside the call. Else the shared 10 s
// "InitializationContext" timeout runs (FailedToInitialize with Timeout) until the bridge reports;
// its result is passed on (a failure with ThirdParty), after a timeout too.
//
// GetValue(type, key): a key without a default: Error "<key> isn't in defaultValues dictionary.
// Returning"default"..." and none. Else, with the default d: an enum the enum value of the SDK's
// long; bool, Int32 (a value beyond 32 bits throws), Int64, Single, Double; text for anything
// else. A default that does not fit the form asked for throws (the module logs it and keeps its
// entry). Main thread.

#include <memory>
#include <string_view>

#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/remoteconfig/RemoteSettingsService.h"

namespace QuillmoorGames::CavishModule::Services::Admost {

class AdmostRemoteConfigService final : public RemoteSettingsService<AdmostRemoteConfigService> {
 public:
  static constexpr std::string_view kLoggerName = "Cavish-Admost";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  using RemoteSettingsService::Initialize;

  AdmostRemoteConfigService();

  Utilities::ILog& Logger() override { return *logger_; }

  KordinModule::StoredValue GetValue(const RemoteValueType& type, std::string_view key) override;

 protected:
  void Initialize(SetResult setResult) override;

 private:
  SetResult _initResult;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::CavishModule::Services::Admost
