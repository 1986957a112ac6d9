#pragma once
// DataUsageConsentManager: the SDK module that decides whether and how the player is asked for
// consent to the use of personal data, keeps the answers, and answers consent queries for every
// part of the system that talks to an outside vendor.
//
//   DataUsageConsentManager::Instance().WhenReady([](InitializationResult) { StartVendorSdk(); });
//   UserResponse answer = DataUsageConsentManager::GetConsent("template-id");
//   engine::ScopedConnection again = DataUsageConsentManager::ConsentUpdated().Connect([] { ApplyConsent(); });
//
// Its three stages:
//   1. PreInitialize (load-time hook at subsystem registration) starts the regulation lookup of the
//      settings; without one, Error "DataRegulationLookupService is null, service won't be
//      initialized" and the area will be Safe.
//   2. Its start (the start-up chain calls Initialize() after the privacy-policy module's) waits for
//      PrivacyPolicy (Warn "PrivacyPolicy is required for DataUsageConsentManager. Will continue
//      after PrivacyPolicy initialization" when it is not ready; any final state will do), then
//      races the lookup against 7000 ms of real time (ended early when CoroutineManager goes). A
//      lookup that loses leaves the area Safe (Warn "GDPR fetching timeout") and makes the start
//      report FailedToInitialize, with reason Unknown, once the flow below has run. A Safe area
//      drops the consent-platform service for the run.
//   3. With a consent-platform service (IDataUsageConsentService) it starts the service and, when
//      the platform asks to collect consent, opens the platform's first-layer form; otherwise, or
//      when the service fails, the default flow opens the module's own popup (DefaultPopupTemplate,
//      whose root carries a ConsentPromptViewBase) until the player has answered once
//      ("userConsent"). The result is then queued on the main-thread dispatcher.
//
// Every query answers Yes while the platform does not say consent is required where the device
// is: a Safe area, no service, a failed service, or a service not ready yet. Main thread.
//
// Each consent update of the service is kept in the store "DataUsageConsentManager" ("ConsentMap",
// "TcString", "AcString"), saved at once, so that a later run whose service fails still reads the
// last TC string; the strings are then parsed (TcfMap, AtpMap) before ConsentUpdated is raised.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/base/Signal.h"
#include "platform/async/Task.h"
#include "sdk/consent/ConsentTypes.h"
#include "sdk/consent/DataUsageConsentConfig.h"
#include "sdk/consent/IDataUsageConsentService.h"
#include "sdk/consent/tcf/TcfCoreString.h"
#include "sdk/core/contracts/IUserResponseHandler.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/Module.h"

namespace QuillmoorGames::KordinModule {
class KordinPlayerPrefs;
}  // namespace QuillmoorGames::KordinModule

namespace QuillmoorGames::DataUsageConsent {

class DataUsageConsentDebugger;

class DataUsageConsentManager
    : public Toskel::Module<DataUsageConsentManager, DataUsageConsentConfig, DataUsageConsentDebugger>,
      public Toskel::IUserResponseHandler {
 public:
  using ConsentService = IDataUsageConsentService<>;

  // The stored preference that records the player's answer (a UserResponse, 0 when absent).
  static constexpr std::string_view UserConsentKey = "userConsent";
  // How long the start waits for the regulation lookup, in seconds of real time.
  static constexpr double LookupTimeoutSeconds = 7.0;
  // The store of the last consent update and its keys.
  static constexpr std::string_view StoreId = "DataUsageConsentManager";
  static constexpr std::string_view ConsentMapKey = "ConsentMap";
  static constexpr std::string_view TcStringKey = "TcString";
  static constexpr std::string_view AcStringKey = "AcString";

  DataUsageConsentManager() = default;
  ~DataUsageConsentManager() override;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }
  // Seconds the player spent in the consent forms and popups.
  double UserResponseDuration() const override { return userResponseDuration_; }

  // Load-time hook at subsystem registration: starts the regulation lookup.
  static void PreInitialize();

  // Keeps `service` when none is kept yet; Debug "Registering Service: " + the kept one's class.
  static void RegisterService(ConsentService* service);
  // The kept service; none before registration and, for the rest of the run, after a Safe area.
  static ConsentService* Service();

  // The service's area when it has one, else the area the start decided (Safe until then).
  static Area CurrentArea();
  // The lookup lost its race against the timeout.
  static bool GeoLocationFetchingFailed();

  // Pass-throughs to the service; false or none without one.
  static bool IsConsentRequiredInThisLocationFromCmp();
  static bool ShouldCollectConsentFromCmp();
  static std::optional<std::string> CountryCode();
  static std::optional<std::string> RegionCode();
  // Open the service's forms; nothing without a service.
  static void ShowBasicConsentForm();
  static void ShowAdvancedConsentForm();

  // Raised after each consent update of the service, also long after the start.
  static engine::Signal<void()>& ConsentUpdated();

  // The player's answer as stored ("userConsent"); a stored value that is no UserResponse reads
  // as Unknown. SetUserConsent stores it: Info "Setting user consent as {0}".
  static UserResponse UserConsent();
  static void SetUserConsent(UserResponse response);

  // The answer for a consent-vendor template id, from the service's live consent map: Yes while
  // consent is not required here; Unknown (with a Warn) without a map or an entry for the id.
  static UserResponse GetConsent(std::string_view templateID);
  // The answer for an IAB TCF vendor and its purposes: Yes while consent is not required here;
  // Unknown (with a Warn) while no TC string was parsed; No for a vendor in neither vendor list;
  // else Yes when every purpose, tested in order, has the vendor's consent or legitimate interest
  // (so No for no purposes at all), No at the first that has neither.
  static UserResponse GetConsent(int vendorID, const std::vector<int>& purposeIDs);
  // The answer for a Google ATP id: Yes while consent is not required here; Unknown (with a Warn)
  // while no AC string was parsed; Yes when the AC string consents to the id, else No.
  static UserResponse GetConsent(std::uint64_t providerID);

  // The last consent update as stored: the service's consent map, TC string and AC string.
  static ConsentService::ConsentMapType ConsentMap();
  static std::string TcString();
  static std::string AcString();
  // The parsed stored TC string; none before a string was read.
  static const TcfCoreString* TcfMap();
  // The Google ATP ids the stored AC string consents to; none before one was read.
  static const std::vector<std::uint64_t>* AtpMap();
  // Read the stored TC string into TcfMap (written to the debug log as JSON) and the stored AC
  // string into AtpMap. An empty string, or one that can't be read, is an Error and leaves the map
  // as it was.
  static void ParseTcString();
  static void ParseAcString();

  // A tracking-permission wait runs before the popup and after the platform's form; nothing on
  // this platform sets it.
  static bool IsATTRequired();
  static void SetIsATTRequired(bool required);
  static UserAdTrackingState UserAdTracking();
  static bool PreATTPopupEnabled() { return false; }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  engine::Task<void> DecideArea();
  void ServiceStep();
  void OnServiceReady(Toskel::InitializationResult result);
  void ServiceOnConsentUpdated();
  void DefaultFlow();
  void OpenDefaultPopup();
  void ShowDefaultPopup();
  void ConsentPlatformFlow();
  void OnBasicConsentFormClosed();
  // Runs `then` once UserAdTracking is known, looking every 100 ms.
  engine::Task<void> WaitForAdTracking(std::function<void()> then);
  void Finish();
  KordinModule::KordinPlayerPrefs& Store();

  SetResult setResult_;
  ConsentService* service_ = nullptr;
  Area area_ = Area::Safe;
  bool geoLocationFetchingFailed_ = false;
  engine::Task<Area> lookupTask_;
  bool isATTRequired_ = false;
  UserAdTrackingState userAdTracking_ = UserAdTrackingState::Unknown;
  double userResponseDuration_ = 0;
  std::chrono::system_clock::time_point basicFormOpenedAt_{};
  engine::Signal<void()> consentUpdated_;
  std::optional<TcfCoreString> tcfMap_;
  std::optional<std::vector<std::uint64_t>> atpMap_;
  std::shared_ptr<KordinModule::KordinPlayerPrefs> store_;
  engine::ScopedConnection serviceConsentUpdated_;
  engine::ScopedConnection basicFormClosed_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("DataUsageConsentManager");
};

// The module's page on the debug options panel: the base's options; the consent platform's
// readiness, the tracking state, the area, whether the lookup timed out and the platform's two
// flags; buttons that set the stored answer; the lookup's type and the pre-tracking-popup switch;
// with a platform registered, its location, its log and form buttons and, once the module is
// final, the stored consent map, the TC string's four lists and the consented ATP ids, read once.
class DataUsageConsentDebugger
    : public Toskel::ModuleDebugger<DataUsageConsentDebugger, DataUsageConsentManager, DataUsageConsentConfig> {
 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::DataUsageConsent
