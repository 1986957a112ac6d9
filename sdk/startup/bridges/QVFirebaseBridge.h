#pragma once
// QVFirebaseBridge: starts the Firebase app and sets up the Firebase crash reporter, whose
// collection follows the player's consent and whose user id is the attribution id. A vendor-SDK
// bridge (SDKBridge.h): offline it fails with NoInternet and starts again once the network
// returns. The Firebase analytics and remote-configuration services and the start-up tracker wait
// for it with WhenInitialized.
//
//   // in its library's RegisterTypes:
//   types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVFirebaseBridge::Init", &QVFirebaseBridge::Init);
//   QVFirebaseBridge::Instance().WhenInitialized([] { /* Firebase is usable */ });
//
// The start:
//   - the dependency check gives Available: the default app is kept (FirebaseApp()), Info
//     "Firebase app initialization completed.", Initialized;
//   - another status: Error "Firebase app init result: <status>", FailedToInitialize with
//     ThirdParty;
//   - either way the crash reporter is then set up: once the consent module has a final state,
//     collection is on exactly when the consent for kCrashlyticsTemplateId is Yes (Debug
//     "Crashlytics collection enabled: Yes"), and again at every ConsentUpdated; the attribution id
//     becomes its user id (Debug "Crashlytics user ID: <id>"); Info "Crashlytics initialization
//     completed." is written when both are asked for, before they are done;
//   - the check fails or throws: Fatal "Failed to initialize Firebase SDK." through the exception
//     shortcut (the logger named after the exception's type), FailedToInitialize with ThirdParty,
//     and no crash-reporter set-up.
// The check's continuation runs on the main thread; Adjust's answer is brought back there first.

#include <memory>
#include <string_view>

#include "platform/base/Signal.h"
#include "platform/async/Task.h"
#include "platform/standins/firebase/FirebaseApp.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/module/SDKBridge.h"

namespace QuillmoorGames::FirebaseBridge {

class QVFirebaseBridge : public Toskel::SDKBridge<QVFirebaseBridge> {
 public:
  static constexpr std::string_view kLoggerName = "Firebase Bridge";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The consent-platform template id of the crash reporter.
  static constexpr std::string_view kCrashlyticsTemplateId = "wH3S4pp1K";

  using SDKBridge::Initialize;

  QVFirebaseBridge();

  Utilities::ILog& Logger() override { return *logger_; }

  // The Firebase default app once the start succeeded; none before.
  vendor::firebase::FirebaseApp* FirebaseApp() const { return firebaseApp_; }

  // The load-time hook after the first scene: starts the bridge.
  static void Init() { Instance().Initialize(); }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  engine::Task<void> InitializeFirebase(SetResult setResult);
  void InitializeCrashlytics();
  void ApplyConsent();

  std::shared_ptr<Utilities::Logger> logger_;
  vendor::firebase::FirebaseApp* firebaseApp_ = nullptr;
  engine::ScopedConnection consentUpdated_;
};

}  // namespace QuillmoorGames::FirebaseBridge
