/*
 * Builds the values and records that the AppLovin ads share, keeping no state of its own. A load
 * begins with NewRecords, whose ad record FillRecord later completes in place when an ad arrives,
 * while FailureRecord makes a separate error record. The trimming helpers clean ad unit ids, and
 * OnMainThread queues work that comes in on other threads.
 */
#include "sdk/ads-applovin/ApplovinAdRecords.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/SystemInfo.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

using Toskel::Utilities::DateTimeUtility;

namespace {
constexpr const char* kKeys[] = {"app_version", "device_model", "os_version"};
}

std::string TrimmedId(std::string_view adUnitId) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const std::size_t first = adUnitId.find_first_not_of(kBlank);
  // An empty or all-blank id leaves here, since substr would throw with npos as its start. For "
  // ab " first is 1 and the last non-blank is 2, so 2 characters are kept.
  if (first == std::string_view::npos) return {};
  return std::string(adUnitId.substr(first, adUnitId.find_last_not_of(kBlank) - first + 1));
}

std::vector<std::string> TrimmedUniqueIds(const std::vector<std::string>& adUnitIds) {
  std::vector<std::string> ids;
  for (const std::string& given : adUnitIds) {
    std::string id = TrimmedId(given);
    // Compared after trimming, so {"a ", "b", "a"} gives {"a", "b"}. A blank id isn't dropped: it
    // stays as one empty entry.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  return ids;
}

std::map<std::string, std::string> CustomDataValues() {
  return {{kKeys[0], engine::Application::version()},
          {kKeys[1], engine::SystemInfo::deviceModel()},
          {kKeys[2], engine::SystemInfo::operatingSystem()}};
}

std::string CustomDataText() {
  const std::map<std::string, std::string> values = CustomDataValues();
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  // The key array sets the JSON order, as ordered_json keeps insertion order; at() throws if a key
  // is missing from the map.
  for (const char* key : kKeys) data[key] = values.at(key);
  return data.dump();
}

std::shared_ptr<AdDTO> NewLoadRecord(const std::string& adUnitId, std::string_view format) {
  auto record = std::make_shared<AdDTO>();
  record->Id = adUnitId;
  record->Format = std::string(format);
  record->StartLoadingTime = DateTimeUtility::UtcNow();
  record->MediationSource = std::string(kMediationSource);
  return record;
}

AdRecords NewRecords(const std::string& adUnitId, std::string_view format) {
  return {NewLoadRecord(adUnitId, format), std::make_shared<AdRevenueDTO>(), std::make_shared<AdErrorDTO>()};
}

void FillRecord(AdDTO& record, const vendor::applovin::AdInfo& adInfo, bool withNetworkPlacement) {
  record.EndLoadingTime = DateTimeUtility::UtcNow();
  // The id and format set at the load's start are overwritten with MAX's own, while
  // StartLoadingTime and MediationSource stay.
  record.Id = adInfo.AdUnitIdentifier;
  record.Tag = adInfo.Placement;
  record.Format = adInfo.AdFormat;
  record.Source = adInfo.NetworkName;
  record.Country = vendor::applovin::MaxSdk::GetSdkConfiguration().CountryCode;
  record.CreativeId = adInfo.CreativeIdentifier;
  if (withNetworkPlacement) record.NetworkPlacement = adInfo.NetworkPlacement;
  record.WaterfallLatency = adInfo.WaterfallInfo.LatencyMillis;
  record.SetEcpm(adInfo.Revenue);
}

std::shared_ptr<AdErrorDTO> FailureRecord(AdOpError opType, vendor::applovin::ErrorCode code) {
  auto error = std::make_shared<AdErrorDTO>();
  error->OpType = opType;
  error->Reason = std::to_string(static_cast<int>(code));
  return error;
}

void OnMainThread(std::function<void()> action) {
  Toskel::Utilities::CorvaneMainThreadDispatcher::Enqueue(std::move(action));
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
