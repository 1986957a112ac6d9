#pragma once
// The two regulation lookups the consent settings may hold (RegulationLookupServiceBase.h):
//   CorvaneRegulationLookupService  the engine vendor's user lookup, "/api/v1/user-lookup":
//                                   "gdpr" -> EuropeEconomicArea, "ccpa" -> California (exact,
//                                   case-sensitive), anything else or none -> Safe
//   GoogleRegulationLookupService   the ad service's publisher-vendor configuration,
//                                   "/getconfig/pubvendors": is_request_in_eea_or_unknown true ->
//                                   EuropeEconomicArea, else Safe
// Their hosts are settings, blank as shipped.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/consent/RegulationLookupServiceBase.h"

namespace QuillmoorGames::DataUsageConsent {

struct CorvaneGDPRInfo {
  std::string identifier;
  std::string country;
  std::string region;
  std::int64_t ageGateLimit = 0;
  static CorvaneGDPRInfo FromJson(const nlohmann::json& object);
};

struct EEAInfo {
  bool is_request_in_eea_or_unknown = false;
  static EEAInfo FromJson(const nlohmann::json& object);
};

class CorvaneRegulationLookupService : public RegulationLookupServiceBase<CorvaneGDPRInfo> {
 public:
  static constexpr const char* Path = "/api/v1/user-lookup";
  std::string URL() const override { return EndpointFor(Path); }
  Area EvaluateData() const override;
  static void DeclareFields(engine::FieldList<CorvaneRegulationLookupService>& fields) {
    fields.Base<RegulationLookupServiceBase<CorvaneGDPRInfo>>();
  }
};

class GoogleRegulationLookupService : public RegulationLookupServiceBase<EEAInfo> {
 public:
  static constexpr const char* Path = "/getconfig/pubvendors";
  std::string URL() const override { return EndpointFor(Path); }
  Area EvaluateData() const override;
  static void DeclareFields(engine::FieldList<GoogleRegulationLookupService>& fields) {
    fields.Base<RegulationLookupServiceBase<EEAInfo>>();
  }
};

}  // namespace QuillmoorGames::DataUsageConsent
