/*
 * Times the start-up, the modules' initialization and named custom processes, and turns each
 * result into a log line and a Firebase event. Initialize hooks the scene change and the package
 * states; from then on their callbacks drive the reporting, while custom processes are started and
 * stopped by callers. The static methods share one TrackerState, which holds start times, finished
 * packages and live subscriptions. Events pass through SendWhenFirebaseIsUp, which takes a
 * function instead of ready values, so each caller decides what is fixed now and what is read on
 * sending.
 */
#include "sdk/startup/ulbrin/Ulbrin.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/notifications/Wistane.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/remoteconfig/Cavish.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"
#include "sdk/startup/gravish/Gravish.h"
#include "sdk/vibration/Vibrator.h"

namespace QuillmoorGames::UlbrinModule {


using OndrelModule::EventParameters;
using OndrelModule::Ondrel;
using OndrelModule::Services::Firebase::IFirebaseAnalyticsService;
using Toskel::InitializationResult;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

// The default startupTime is the moment this state is first used; PreInitialize replaces it with
// the intended one. The connections are kept here so that the subscriptions last as long as the
// state does.
struct TrackerState {
  TimePoint startupTime = engine::DeviceTime::UtcNow();
  std::vector<std::pair<std::string, std::string>> startupProperties;
  // std::less<> allows a lookup by string_view without building a std::string.
  std::map<std::string, TimePoint, std::less<>> customProcessStartTimes;
  std::vector<engine::ScopedConnection> packageListeners;
  engine::ScopedConnection sceneListener;
};

// Class-level: made on first use, dropped by SingletonRegistry::Reset.
TrackerState& Shared() { return Toskel::ClassState<TrackerState>::Get(); }

Utilities::ILog& Log() { return Ulbrin::Instance().Logger(); }

double SecondsSince(TimePoint start) {
  // Counting in double keeps the fraction: 1500 milliseconds give 1.5.
  return std::chrono::duration<double>(engine::DeviceTime::UtcNow() - start).count();
}

// The seconds as invariant-culture decimal text.
std::string SecondsText(double seconds) { return Utilities::Format("{0}", seconds); }

// Sends the event through the Firebase analytics service once the Firebase bridge has started;
// the parameters are made then.
void SendWhenFirebaseIsUp(std::string_view eventName, std::function<EventParameters()> parameters) {
  // The name is copied into a string because the caller's view may no longer be valid when the
  // callback runs.
  FirebaseBridge::QVFirebaseBridge::Instance().WhenInitialized(
      [name = std::string(eventName), parameters = std::move(parameters)] {
        // The service is looked up at sending time; if there is none, this event is dropped and
        // its parameters are never built.
        IFirebaseAnalyticsService* firebase = Ondrel::ServiceToSend<IFirebaseAnalyticsService>(Log(), name);
        if (!firebase) return;
        const EventParameters values = parameters();
        firebase->SendCustom(name, &values);
      });
}

// Gives each module type a plain function with the same signature, so the table can hold getters
// and Instance() runs only when one is called.
template <class T>
Toskel::IInitializeHandler* InstanceOf() {
  return &T::Instance();
}

// The tracked packages in reporting order; a package without an instance getter is not part of
// this build.
struct TrackedPackage {
  std::string_view name;
  Toskel::IInitializeHandler* (*instance)();
};
constexpr TrackedPackage kTrackedPackages[] = {
    {"Fendrel", &InstanceOf<FendrelModule::Fendrel>},
    {"Wistane", &InstanceOf<WistaneModule::Wistane>},
    {"DataUsageConsentManager", &InstanceOf<DataUsageConsent::DataUsageConsentManager>},
    {"UsercentricsDataUsageConsentService", nullptr},
    {"Gravish", &InstanceOf<GravishModule::Gravish>},
    {"Cavish", &InstanceOf<CavishModule::Cavish>},
    {"AdmostRemoteConfigService", nullptr},
    {"FirebaseRemoteConfigService", nullptr},
    {"PrivacyPolicy", &InstanceOf<PrivacyPolicyPopup::PrivacyPolicy>},
    {"Ashveld", &InstanceOf<AshveldModule::Ashveld>},
    {"Ondrel", &InstanceOf<Ondrel>},
    {"AdjustAnalyticsService", nullptr},
    {"FirebaseAnalyticsService", nullptr},
    {"Vibrator", &InstanceOf<VibrationModule::Vibrator>},
    {"Tolvane", &InstanceOf<TolvaneModule::Tolvane>},
    {"ApplovinMediationService", nullptr},
};

}  // namespace

Ulbrin::Ulbrin() : logger_(Utilities::LogManager::GetLogger("Ulbrin")) {}

// Has to run before anything reads the start-up duration, or the time counts from the first use of
// the shared state.
void Ulbrin::PreInitialize() { Shared().startupTime = engine::DeviceTime::UtcNow(); }

void Ulbrin::Initialize(SetResult setResult) {
  _initResult = std::move(setResult);
  std::shared_ptr<UlbrinConfig> config = Config();
  // A missing configuration counts as automatic tracking. With CustomStartupTracking set, no scene
  // listener is made here, so the start-up event waits for an explicit call.
  if (!config || !config->CustomStartupTracking) StartTrackingStartup();
  StartTrackingInstalledPackages();
  _initResult(InitializationResult::Initialized);
}

// ---- start-up ----

void Ulbrin::StartTrackingStartup() {
  // Assigning to the single sceneListener replaces an earlier connection, so calling this twice
  // does not leave two listeners.
  Shared().sceneListener = engine::Scenes::activeSceneChanged().Connect([](engine::Scene, engine::Scene) {
    OnActiveSceneChanged();
  });
}

void Ulbrin::OnActiveSceneChanged() {
  TrackerState& state = Shared();
  // Clearing the connection makes this a one-time reaction: later scene changes do not end the
  // measurement again.
  state.sceneListener = {};
  Log().DebugFormat("Active scene changed to {0}. It took {1} seconds.", engine::Scenes::GetActiveScene().name(),
                    SecondsSince(state.startupTime));
  StopTrackingStartup();
}

void Ulbrin::StopTrackingStartup() {
  TrackerState& state = Shared();
  // Read once, so the log line and the event carry the same number even if the event goes out much
  // later.
  const double duration = SecondsSince(state.startupTime);
  std::string text = Utilities::Format("Stopping tracking startup. It took {0} seconds.\n", duration);
  for (const auto& [name, seconds] : state.startupProperties) text += name + ": " + seconds + "\n";
  Log().Debug(text);
  SendWhenFirebaseIsUp(kStartupEvent, [duration] { return EventParameters{{"StartupDuration", duration}}; });
}

// ---- packages ----

std::vector<std::string_view> Ulbrin::TrackedPackageNames() {
  std::vector<std::string_view> names;
  for (const TrackedPackage& package : kTrackedPackages) names.push_back(package.name);
  return names;
}

void Ulbrin::StartTrackingInstalledPackages() {
  for (const TrackedPackage& package : kTrackedPackages) {
    // Entries without a getter hold a null pointer and must be skipped before the call.
    if (package.instance) StartTrackingPackage(*package.instance());
  }
}

void Ulbrin::StartTrackingPackage(Toskel::IInitializeHandler& package) {
  Toskel::Subject<InitializationResult>& state = package.State();
  // A package already final is reported once and not followed: a module that failed before tracking
  // began is not reported again when it restarts.
  if (Toskel::IsFinal(state.Value())) {
    OnPackageFinished(state.Value(), package);
    return;
  }
  // The listener keeps a reference to the package, so the package must outlive the connection.
  // Calls flagged init are passed over; only later changes are logged or reported.
  Shared().packageListeners.emplace_back(state.Subscribe([&package](bool init, const InitializationResult& result) {
    if (init) return;
    if (result == InitializationResult::Initializing) {
      Log().Debug("Package " + SimpleTypeName(typeid(package)) + " is initializing...");
    } else if (Toskel::IsFinal(result)) {
      OnPackageFinished(result, package);
    }
  }));
}

void Ulbrin::OnPackageFinished(InitializationResult result, Toskel::IInitializeHandler& package) {
  // typeid on a reference to a polymorphic type gives the object's real class, so the name is that
  // of the module and not of the interface.
  const std::string name = SimpleTypeName(typeid(package));
  // The name and result are fixed now, the rest is read on sending. If a package fails, restarts
  // and succeeds before Firebase is up, its first event still says it failed but has no failure
  // reason, because the state is checked again at that point.
  SendWhenFirebaseIsUp(kPackageEvent, [name, result, &package] {
    EventParameters parameters{
        {"PackageName", name},
        {"PackageInitResult", Toskel::ToString(result)},
        {"PackageInitDuration", package.InitializationDuration()},
    };
    if (package.State().Value() == InitializationResult::FailedToInitialize) {
      parameters.emplace("PackageInitFailureReason", Toskel::ToString(package.FailureReason()));
    }
    // The cast succeeds only for packages that also implement IUserResponseHandler; for others the
    // parameter is left out.
    if (const auto* asking = dynamic_cast<const Toskel::IUserResponseHandler*>(&package)) {
      parameters.emplace("UserResponseDuration", asking->UserResponseDuration());
    }
    return parameters;
  });
  Log().Debug("Package " + name + " initialization completed.");
  std::vector<std::pair<std::string, std::string>>& properties = Shared().startupProperties;
  // A vector with a linear search keeps the reporting order, which a map would lose. A package
  // finishing again sends another event but keeps its first duration here.
  const bool known = std::any_of(properties.begin(), properties.end(), [&](const auto& entry) { return entry.first == name; });
  if (!known) properties.emplace_back(name, SecondsText(package.InitializationDuration()));
}

std::vector<std::pair<std::string, std::string>> Ulbrin::StartupProperties() { return Shared().startupProperties; }

// ---- custom processes ----

void Ulbrin::StartTrackingCustomProcess(std::string_view name) {
  // try_emplace leaves an existing entry untouched and returns false in second, which is how a
  // repeated start is detected.
  const bool added = Shared().customProcessStartTimes.try_emplace(std::string(name), engine::DeviceTime::UtcNow()).second;
  if (added) {
    Log().Debug("Starting tracking custom process " + std::string(name));
  } else {
    Log().Error("Already tracking custom process " + std::string(name));
  }
}

void Ulbrin::StopTrackingCustomProcess(std::string_view name, std::string_view initializationResult,
                                       std::string_view failureReason, double userResponseDuration) {
  const auto& starts = Shared().customProcessStartTimes;
  auto found = starts.find(name);
  if (found == starts.end()) {
    Log().Error("No tracking found for custom process " + std::string(name));
    return;
  }
  // The entry is only read, not erased, so a process started at 10 s and stopped at 12 s and 15 s
  // reports 2 and then 5 seconds.
  const double duration = SecondsSince(found->second);
  EventParameters parameters{
      {"ProcessName", std::string(name)},
      {"ProcessInitResult", std::string(initializationResult)},
      {"ProcessInitDuration", SecondsText(duration)},
  };
  if (!failureReason.empty()) parameters.emplace("ProcessInitFailureReason", std::string(failureReason));
  // Zero is a real answer time and is sent; a negative value such as -1 means there is none.
  if (userResponseDuration >= 0) parameters.emplace("UserResponseDuration", userResponseDuration);
  // Unlike package events, everything is already computed here; the lambda only hands back its own
  // copy.
  SendWhenFirebaseIsUp(kProcessEvent, [parameters] { return parameters; });
  Log().DebugFormat("Ending tracking custom process {0}. It took {1} seconds.", name, duration);
}

}  // namespace QuillmoorGames::UlbrinModule
