#pragma once
// The contract of a consent-management platform service (CMP service): it starts the platform,
// says where the player is and whether consent is required there or must be collected now, keeps
// the platform's consent strings and its consent per vendor template id, opens the platform's two
// consent forms and says when consents change. The consent module starts the one registered
// service only when the regulation lookup found a regulated area.
//
//   class UsercentricsDataUsageConsentService
//       : public Toskel::Service<UsercentricsDataUsageConsentService, DataUsageConsentManager,
//                                DataUsageConsentConfig, DataUsageConsentDebugger>,
//         public IDataUsageConsentService<UsercentricsDataUsageConsentServiceConfig> {
//    public:
//     // Both bases start and wait alike: one definition serves both.
//     void Initialize() override { Service::Initialize(); }
//     void WhenReady(ReadyCallback callback) override { Service::WhenReady(std::move(callback)); }
//     bool Ready() const override { return Service::Ready(); }
//     ...
//   };
//
// IDataUsageConsentService<> is how the consent module sees any service, whatever its settings;
// IDataUsageConsentService<TConfig> adds the service's settings by their own type. Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/base/Signal.h"
#include "sdk/consent/ConsentTypes.h"
#include "sdk/core/contracts/IAsyncInitialize.h"

namespace QuillmoorGames::DataUsageConsent {

// The marker of a CMP service's settings.
class IDataUsageConsentServiceConfig {
 public:
  virtual ~IDataUsageConsentServiceConfig() = default;
};

template <class TConfig = IDataUsageConsentServiceConfig>
class IDataUsageConsentService;

template <>
class IDataUsageConsentService<IDataUsageConsentServiceConfig> : public Toskel::IAsyncInitialize {
 public:
  using ConsentMapType = std::map<std::string, bool>;

  // The service's start succeeded.
  virtual bool Ready() const = 0;
  // Its settings, or none.
  virtual std::shared_ptr<IDataUsageConsentServiceConfig> ServiceConfigBase() const = 0;
  // The platform says a consent banner is required where the device is.
  virtual bool IsConsentRequiredInThisLocation() const = 0;
  // The platform says consent must be collected now (not yet given, or outdated).
  virtual bool ShouldCollectConsent() const = 0;
  // The first-layer form, the second-layer form was dismissed; new consents were applied.
  virtual engine::Sink<void()> BasicConsentFormClosed() = 0;
  virtual engine::Sink<void()> AdvancedConsentFormClosed() = 0;
  virtual engine::Sink<void()> ConsentUpdated() = 0;
  // The area as the platform sees it; none when unknown.
  virtual std::optional<Area> CurrentArea() const = 0;
  // Consent per vendor template id; none before the platform gave any.
  virtual const ConsentMapType* ConsentMap() const = 0;
  // The IAB TCF v2 consent string and the Google additional-consent string; none when missing.
  virtual std::optional<std::string> TCString() const = 0;
  virtual std::optional<std::string> ACString() const = 0;
  // The platform's location; none when unknown.
  virtual std::optional<std::string> CountryCode() const = 0;
  virtual std::optional<std::string> RegionCode() const = 0;

  // Starts the service (the service base's start).
  virtual void Initialize() = 0;
  // Open the first-layer or the second-layer form.
  virtual void ShowBasicConsentForm() = 0;
  virtual void ShowAdvancedConsentForm() = 0;
  // Write the platform's TCF or additional-consent data to the debug log.
  virtual void LogTCFData() = 0;
  virtual void LogACData() = 0;
};

template <class TConfig>
class IDataUsageConsentService : public IDataUsageConsentService<IDataUsageConsentServiceConfig> {
  static_assert(std::is_base_of_v<IDataUsageConsentServiceConfig, TConfig>,
                "a CMP service's settings implement IDataUsageConsentServiceConfig");

 public:
  virtual std::shared_ptr<TConfig> ServiceConfig() const = 0;
  std::shared_ptr<IDataUsageConsentServiceConfig> ServiceConfigBase() const final { return ServiceConfig(); }
};

}  // namespace QuillmoorGames::DataUsageConsent
