#pragma once
// UsercentricsDataUsageConsentService: the consent platform of the consent module, over the
// Usercentrics SDK (platform/standins/usercentrics). It registers before the first scene; the
// consent module starts it only in a regulated area.
//
// Start (after the service base's line "Initializing..."): offline -> NoInternet, no settings
// ("Config/UsercentricsDataUsageConsentServiceConfig") -> InvalidConfig, the editor -> InEditor,
// each FailedToInitialize; else the SDK gets the settings' ruleset id, settings id and options and
// starts. A start that throws is Fatal "Error occurred while initializing Usercentrics" and
// ThirdParty; the SDK's error is an Error with its message and ThirdParty. Once the SDK is ready the
// status is copied, the area read from the CMP data (CCPA California, TCF EuropeEconomicArea, any
// other Safe; none: Warn "CMP Data is null" and no area), the TCF data asked for and waited for
// (looked at every 167 ms, at most `TcfDataTimeoutSeconds` of real time: then Warn and no TC
// string), the AC and US-privacy strings read, the status's consents applied when the platform
// does not ask to collect but requires consent here, the SDK's updates subscribed to, Initialized.
//
// Every SDK callback comes back to the main thread through CorvaneMainThreadDispatcher before it
// touches the service. A consent update replaces ConsentMap (one entry per template id, the last
// status of a repeated id winning) and raises ConsentUpdated.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/async/Task.h"
#include "platform/standins/usercentrics/Usercentrics.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/IDataUsageConsentService.h"
#include "sdk/consent/usercentrics/UsercentricsDataUsageConsentServiceConfig.h"
#include "sdk/core/module/Service.h"

namespace QuillmoorGames::DataUsageConsent {

class UsercentricsDataUsageConsentService
    : public Toskel::Service<UsercentricsDataUsageConsentService, DataUsageConsentManager, DataUsageConsentConfig,
                             DataUsageConsentDebugger>,
      public IDataUsageConsentService<UsercentricsDataUsageConsentServiceConfig> {
 public:
  // The wait for the SDK's TCF data: a look every this many seconds.
  static constexpr double TcfDataPollSeconds = 0.167;

  UsercentricsDataUsageConsentService() = default;
  ~UsercentricsDataUsageConsentService() override;

  using Service::Initialize;
  void Initialize() override { Service::Initialize(); }
  void WhenReady(ReadyCallback callback) override { Service::WhenReady(std::move(callback)); }
  bool Ready() const override { return Service::Ready(); }
  Utilities::ILog& Logger() override { return *logger_; }

  std::shared_ptr<UsercentricsDataUsageConsentServiceConfig> ServiceConfig() const override;
  bool IsConsentRequiredInThisLocation() const override { return isConsentRequiredInThisLocation_; }
  bool ShouldCollectConsent() const override { return shouldCollectConsent_; }
  engine::Sink<void()> BasicConsentFormClosed() override { return basicConsentFormClosed_; }
  engine::Sink<void()> AdvancedConsentFormClosed() override { return advancedConsentFormClosed_; }
  engine::Sink<void()> ConsentUpdated() override { return consentUpdated_; }
  std::optional<Area> CurrentArea() const override { return currentArea_; }
  const ConsentMapType* ConsentMap() const override { return &consentMap_; }
  std::optional<std::string> TCString() const override { return tcString_; }
  std::optional<std::string> ACString() const override { return acString_; }
  std::optional<std::string> USPString() const { return uspString_; }
  std::optional<std::string> CountryCode() const override { return countryCode_; }
  std::optional<std::string> RegionCode() const override { return regionCode_; }

  void ShowBasicConsentForm() override;
  void ShowAdvancedConsentForm() override;
  void LogTCFData() override;
  void LogACData() override;

 protected:
  void RegisterToModule() override { DataUsageConsentManager::RegisterService(&Instance()); }
  void Initialize(SetResult setResult) override;

 private:
  void Fail(Toskel::FailureReason reason);
  engine::Task<void> OnReady(vendor::usercentrics::ReadyStatus status);
  void OnConsentUpdated(const vendor::usercentrics::ConsentUpdate& update);
  void OnConsentMediation(const std::optional<std::vector<vendor::usercentrics::ServiceConsent>>& consents);
  void ApplyConsents(const std::optional<std::vector<vendor::usercentrics::ServiceConsent>>& consents);
  // Runs `action` on the main thread at the next drain, while the service lives.
  void OnMainThread(std::function<void()> action);

  SetResult setResult_;
  ConsentMapType consentMap_;
  std::optional<std::string> tcString_;
  std::optional<std::string> acString_;
  std::optional<std::string> uspString_;
  bool isConsentRequiredInThisLocation_ = false;
  bool shouldCollectConsent_ = false;
  std::optional<Area> currentArea_;
  std::optional<std::string> countryCode_;
  std::optional<std::string> regionCode_;
  engine::Signal<void()> basicConsentFormClosed_;
  engine::Signal<void()> advancedConsentFormClosed_;
  engine::Signal<void()> consentUpdated_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("DUCM - Usercentrics");
};

}  // namespace QuillmoorGames::DataUsageConsent
