#pragma once
// QVAdmostBridge: starts the Admost ad-mediation SDK with the consent module's answers and hands it
// the attribution id. A vendor-SDK bridge (SDKBridge.h): offline it fails with NoInternet and
// starts again once the network returns. The Admost analytics and remote-configuration services
// wait for it with WhenInitialized.
//
//   // in its library's RegisterTypes:
//   types.LoadHook(engine::LoadPhase::AfterSceneLoad, "QVAdmostBridge::Inject", &QVAdmostBridge::Inject);
//
// The start:
//   1. waits for any final state of the consent module (Warn "DataUsageConsentManager is required
//      for QVAdmostBridge. Will continue after DataUsageConsentManager initialization" while it is
//      not Ready); there is no time limit;
//   2. no settings asset (AdmostConfig): FailedToInitialize with InvalidConfig; an empty
//      AndroidAppId: Error "Application ID is invalid!" and the same failure;
//   3. starts the SDK: UserConsent "1" / "0" for a Yes / No consent for kAdmostTemplateId and left
//      unset for Unknown (Info "Admost consent: <answer>"), SubjectToGDPR "1" only in the European
//      Economic Area, SubjectToCCPA "1" only in California, IsUserChild from IsChildApp;
//   4. the SDK started: Info "OnInitialized", Initialized, then the attribution id goes to the SDK
//      (Debug "Admost SDK adjust user id: <id>"); it did not: Error "OnInitialized: <message>",
//      FailedToInitialize with ThirdParty (a start call that throws counts as such an answer).
// Admost and Adjust answer on their own threads; each answer is brought back to the main thread
// before it reaches the bridge.

#include <memory>
#include <string_view>

#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/module/SDKBridge.h"
#include "sdk/startup/bridges/AdmostConfig.h"

namespace QuillmoorGames::AdmostBridge {

class QVAdmostBridge : public Toskel::SDKBridge<QVAdmostBridge> {
 public:
  static constexpr std::string_view kLoggerName = "Admost Bridge";
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      kLoggerName, Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};
  // The consent-platform template id of the Admost SDK.
  static constexpr std::string_view ADMOST_TEMPLATE_ID = "Og6yWNsc7-vixI";

  using SDKBridge::Initialize;

  QVAdmostBridge();

  Utilities::ILog& Logger() override { return *logger_; }

  // The app is made for children (IsUserChild); nothing in this game sets it.
  static bool IsChildApp();
  static void SetIsChildApp(bool isChildApp);
  // The settings the last start loaded; none before.
  static std::shared_ptr<AdmostConfig> Config();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void StartSdk();
  void OnInitialized(bool isInitialized, const std::string& errorMessage);
  void Fail(Toskel::FailureReason reason);

  SetResult _initEvent;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::AdmostBridge
