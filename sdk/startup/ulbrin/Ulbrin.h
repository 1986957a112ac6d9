#pragma once
// Ulbrin: the start-up tracker. It measures how long the start-up took (from the process start to
// the first change of the active scene once it has started: the switch from the loading scene to
// the game scene), how long each of the SDK's modules and services took to reach a final state,
// and how long named custom processes took, and reports each measurement as a custom event through
// the Firebase analytics service once the Firebase bridge has started (with a Debug line at once).
//
//   Ulbrin::StartTrackingCustomProcess("LoadingScene");
//   ...
//   Ulbrin::StopTrackingCustomProcess("LoadingScene", "Initialized", "", -1);
//
// The events (kStartupEvent, kPackageEvent, kProcessEvent) and their parameters:
//   "QVSDK_Startup"               "StartupDuration" (double seconds)
//   "QVSDK_PackageInitialization" "PackageName", "PackageInitResult" (the final state's name),
//                                 "PackageInitDuration" (double seconds), "PackageInitFailureReason"
//                                 (only while the package has failed), "UserResponseDuration"
//                                 (double, only for a package that asks the user something)
//   "QVSDK_ProcessInitialization" "ProcessName", "ProcessInitResult", "ProcessInitDuration" (the
//                                 seconds as decimal text), "ProcessInitFailureReason" (only when
//                                 given), "UserResponseDuration" (double, only when 0 or more)
// An event made while the bridge has not started waits, and goes out at its first success; a
// package's duration, failure reason and user-response time are read when its event goes out.
// Durations come from the device's UTC clock.
//
// Its start reports Initialized at once; from then on it only listens: the next change of the
// active scene (unless CustomStartupTracking), every tracked package's state for the rest of the
// run (a package that reaches a final state again is reported again), and the custom processes.
// Class-level state lives until SingletonRegistry::Reset. Main thread.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/contracts/IInitializeHandler.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggerConfig.h"
#include "sdk/core/module/Module.h"
#include "sdk/startup/ulbrin/UlbrinConfig.h"
#include "sdk/startup/ulbrin/UlbrinDebugger.h"

namespace QuillmoorGames::UlbrinModule {

class Ulbrin : public Toskel::Module<Ulbrin, UlbrinConfig, UlbrinDebugger> {
 public:
  static constexpr Utilities::AddToLoggerConfigAttribute kLoggerListing{
      "Ulbrin", Utilities::LogLevel::Info, Utilities::LogLevel::Info, Utilities::LogLevel::Error};

  static constexpr std::string_view kStartupEvent = "QVSDK_Startup";
  static constexpr std::string_view kPackageEvent = "QVSDK_PackageInitialization";
  static constexpr std::string_view kProcessEvent = "QVSDK_ProcessInitialization";

  using Module::Initialize;

  Ulbrin();

  Utilities::ILog& Logger() override { return *logger_; }

  // Load-time hook at subsystem registration: the moment start-up is measured from.
  static void PreInitialize();

  // Watches the next change of the active scene, which ends the start-up measurement.
  static void StartTrackingStartup();
  // Measures the start-up now and reports it: Debug "Stopping tracking startup. It took {0}
  // seconds.\n" with one "<package>: <seconds>\n" per package reported so far, and the startup
  // event. May run again; each run measures from the process start.
  static void StopTrackingStartup();

  // The tracked packages, in order: Fendrel, Wistane, DataUsageConsentManager,
  // UsercentricsDataUsageConsentService, Gravish, Cavish, AdmostRemoteConfigService,
  // FirebaseRemoteConfigService, PrivacyPolicy, Ashveld, Ondrel, AdjustAnalyticsService,
  // FirebaseAnalyticsService, Vibrator, Tolvane, ApplovinMediationService. A package this build
  // does not carry is left out.
  static std::vector<std::string_view> TrackedPackageNames();
  // StartTrackingPackage for every tracked package this build carries, in the order above.
  static void StartTrackingInstalledPackages();
  // Reports `package` (named by its simple class name) when it reaches a final state: at once when
  // it is in one, and at every later change to one; a change to Initializing is logged.
  static void StartTrackingPackage(Toskel::IInitializeHandler& package);

  // Notes the start of a named process: Debug "Starting tracking custom process <name>"; a name
  // already started keeps its first moment, with Error "Already tracking custom process <name>".
  static void StartTrackingCustomProcess(std::string_view name);
  // Reports the process with the caller's result, failure reason (left out when empty) and
  // user-response seconds (left out when below 0), measured from its start; the start stays, so a
  // second stop reports again. A name never started: Error "No tracking found for custom process
  // <name>" and nothing is sent.
  static void StopTrackingCustomProcess(std::string_view name, std::string_view initializationResult,
                                        std::string_view failureReason, double userResponseDuration);

  // Package name and start-up seconds as decimal text, in the order reported; the first value of
  // a name stays.
  static std::vector<std::pair<std::string, std::string>> StartupProperties();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  static void OnActiveSceneChanged();
  static void OnPackageFinished(Toskel::InitializationResult state, Toskel::IInitializeHandler& package);

  SetResult _initResult;
  std::shared_ptr<Utilities::Logger> logger_;
};

}  // namespace QuillmoorGames::UlbrinModule
