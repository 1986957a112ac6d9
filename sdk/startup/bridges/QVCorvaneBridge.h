#pragma once
// QVCorvaneBridge: starts the engine vendor's online services in the "production" environment and
// hands them the attribution id as their external user id. A vendor-SDK bridge (SDKBridge.h):
// offline it fails with NoInternet and starts again once the network returns.
//
//   // in its library's RegisterTypes:
//   types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVCorvaneBridge::Init", &QVCorvaneBridge::Init);
//   QVCorvaneBridge::Instance().WhenInitialized([] { /* the services are up */ });
//
// The start runs on the main thread from the dispatcher's next drain:
//   - the services reach Initialized: Info "Corvane Gaming Services initialization is completed.",
//     Initialized; then the attribution id, once Adjust answers, becomes the external user id
//     (Debug "CorvaneServices External User ID: <id>"; no id, nothing set);
//   - another state: Error "CGS init result: <state>", FailedToInitialize with ThirdParty;
//   - the services fail or throw: Error "Exception during Corvane Gaming Services
//     initialization." with the exception, FailedToInitialize with ThirdParty.
// Adjust answers on its own thread; the answer is brought back to the main thread first.

#include <memory>

#include "platform/async/Task.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/module/SDKBridge.h"

namespace QuillmoorGames::CorvaneBridge {

class QVCorvaneBridge : public Toskel::SDKBridge<QVCorvaneBridge> {
 public:
  static constexpr std::string_view kLoggerName = "CorvaneBridge";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The environment the services are started in.
  static constexpr std::string_view kEnvironmentName = "production";

  using SDKBridge::Initialize;

  QVCorvaneBridge();

  Utilities::ILog& Logger() override { return *logger_; }

  // The load-time hook after the first scene: starts the bridge.
  static void Init() { Instance().Initialize(); }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  engine::Task<void> InitializeServices(SetResult setResult);

  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::CorvaneBridge
