#pragma once
// RegulationLookupServiceBase<T>: a regulation lookup over HTTPS. It asks its endpoint once per
// object: GET "https://" + Host + the lookup's path, the answer read as a JSON record T (unknown
// keys ignored, missing keys left at their defaults, a value of the wrong type a failure, "null"
// no record at all) and turned into an Area by the lookup's EvaluateData.
//
//   auto lookup = std::make_shared<CorvaneRegulationLookupService>();
//   lookup->Host = "lookup.example.org";
//   engine::Task<Area> area = lookup->GetResultAsync();
//
// Whatever goes wrong (no host set, no answer, a status that is no success, a body that is no JSON
// record of T) is the Error "Error while fetching data regulation" with the reason, on the consent
// module's logger "DataUsageConsentManager", and the area Safe; that answer is kept like any other.
// A downloaded RawData is used again rather than fetched. A call while the first still runs waits
// for it. The request is bounded by its time limits; the consent module's race bounds the wait.
// Main thread.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/async/Task.h"
#include "sdk/consent/IGetAreaResultAsyncHandler.h"

namespace QuillmoorGames::DataUsageConsent {

namespace detail {
// Fetches `url` as text; throws with the reason when there is no successful answer.
engine::Task<std::string> FetchLookupText(std::string url);
void LogLookupFailure(const std::exception& error);
// The JSON object of a lookup answer; throws when `text` is none.
nlohmann::json ReadLookupObject(const std::string& text);
}  // namespace detail

template <class T>
class RegulationLookupServiceBase : public IGetAreaResultAsyncHandler {
 public:
  // The endpoint's host (and port, when it has one); blank: no request is made.
  std::string Host;
  // The downloaded answer; empty until a download succeeds.
  std::string RawData;
  T ParsedData{};
  // The area; none until the first evaluation.
  std::optional<Area> Result;

  engine::Task<Area> GetResultAsync() override {
    if (Result) return engine::FromResult(*Result);
    if (!running_.valid()) running_ = Lookup();
    return running_;
  }

  virtual std::string URL() const = 0;
  virtual Area EvaluateData() const = 0;

  static void DeclareFields(engine::FieldList<RegulationLookupServiceBase>& fields) {
    fields.template Base<IGetAreaResultAsyncHandler>().Add("Host", &RegulationLookupServiceBase::Host);
  }

 protected:
  // "https://" + Host + path; throws when no host is set.
  std::string EndpointFor(const std::string& path) const {
    if (Host.find_first_not_of(" \t\r\n") == std::string::npos) throw std::runtime_error("No lookup host is set.");
    return "https://" + Host + path;
  }

 private:
  engine::Task<Area> Lookup() {
    try {
      if (RawData.empty()) {
        engine::Task<std::string> download = detail::FetchLookupText(URL());
        RawData = co_await download;
      }
      ParsedData = T::FromJson(detail::ReadLookupObject(RawData));
      Result = EvaluateData();
    } catch (const std::exception& error) {
      detail::LogLookupFailure(error);
      Result = Area::Safe;
    }
    co_return *Result;
  }

  engine::Task<Area> running_;
};

}  // namespace QuillmoorGames::DataUsageConsent
