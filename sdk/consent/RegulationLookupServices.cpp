/*
 * Fetches the answer of a regulation lookup, turns its JSON into a record and maps that record to
 * an Area. The template base drives the steps in order: download, ReadLookupObject, the record's
 * FromJson, then EvaluateData. Each step reports failure by throwing, and the base catches it,
 * logs it and settles on Safe, so nothing here needs a fallback of its own.
 */
#include "sdk/consent/RegulationLookupServices.h"

#include "platform/web/WebClient.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::DataUsageConsent {

namespace {

// The field's value when present and not null; a value of another JSON type is a failure.
template <class V>
void ReadField(const nlohmann::json& object, const char* name, V& field) {
  auto found = object.find(name);
  if (found == object.end() || found->is_null()) return;
  bool fits = false;
  if constexpr (std::is_same_v<V, std::string>) {
    fits = found->is_string();
  } else if constexpr (std::is_same_v<V, bool>) {
    fits = found->is_boolean();
  } else {
    // Integers only: for ageGateLimit, 16 fits, while 16.0 and "16" throw, because the JSON
    // library keeps a number with a fraction part as a float.
    fits = found->is_number_integer();
  }
  if (!fits) throw std::runtime_error(std::string("\"") + name + "\" is " + found->type_name() + ", not the expected type");
  field = found->get<V>();
}

}  // namespace

namespace detail {

// The url is taken by value so that the coroutine owns it, whatever happens to the caller's
// string.
engine::Task<std::string> FetchLookupText(std::string url) {
  engine::Task<engine::web::Response> request = engine::web::WebClient::Current().Send(engine::web::Request(std::move(url)));
  const engine::web::Response response = co_await request;
  // This comes before the status check, so that a request without an answer is reported with its
  // own reason and not as a failed status.
  if (!response.answered()) throw std::runtime_error(response.error());
  if (!response.success()) {
    throw std::runtime_error("The lookup answered " + std::to_string(response.status()) + " (" +
                             engine::web::StatusName(response.status()) + ").");
  }
  co_return response.text();
}

void LogLookupFailure(const std::exception& error) {
  Utilities::LogManager::GetLogger("DataUsageConsentManager")->Error("Error while fetching data regulation", error);
}

nlohmann::json ReadLookupObject(const std::string& text) {
  // An empty or malformed body makes parse throw a std::exception, which ends in Safe like the
  // throw below.
  nlohmann::json object = nlohmann::json::parse(text);
  if (object.is_null()) return nlohmann::json::object();  // no record: every field at its default
  if (!object.is_object()) throw std::runtime_error("The lookup's answer is no JSON object.");
  return object;
}

}  // namespace detail

// A wrong type in any field fails the whole record: {"identifier": "gdpr", "ageGateLimit": "16"}
// ends as Safe, although the identifier alone would give EuropeEconomicArea.
CorvaneGDPRInfo CorvaneGDPRInfo::FromJson(const nlohmann::json& object) {
  CorvaneGDPRInfo info;
  ReadField(object, "identifier", info.identifier);
  ReadField(object, "country", info.country);
  ReadField(object, "region", info.region);
  ReadField(object, "ageGateLimit", info.ageGateLimit);
  return info;
}

EEAInfo EEAInfo::FromJson(const nlohmann::json& object) {
  EEAInfo info;
  ReadField(object, "is_request_in_eea_or_unknown", info.is_request_in_eea_or_unknown);
  return info;
}

Area CorvaneRegulationLookupService::EvaluateData() const {
  if (ParsedData.identifier == "gdpr") return Area::EuropeEconomicArea;
  if (ParsedData.identifier == "ccpa") return Area::California;
  return Area::Safe;
}

Area GoogleRegulationLookupService::EvaluateData() const {
  return ParsedData.is_request_in_eea_or_unknown ? Area::EuropeEconomicArea : Area::Safe;
}

}  // namespace QuillmoorGames::DataUsageConsent
