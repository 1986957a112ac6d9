/*
 * Runs one MAX medium rectangle view, from the app's calls to the events it raises. Load, Show,
 * Hide and Destroy call MAX and set the state flags at once; the handlers that Initialize
 * subscribes turn MAX's answers into flag changes, record updates and signals. Load is refused
 * while loading or loaded, and a failed load or Destroy clears both flags so that the next Load
 * goes through. Initialize must come before Load, or MAX's answer is missed and the ad stays
 * loading.
 */
#include "sdk/ads-applovin/MrecAd.h"

#include <utility>

#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using vendor::applovin::AdInfo;
using vendor::applovin::ErrorInfo;
using vendor::applovin::MaxSdk;
using Toskel::Utilities::DateTimeUtility;

std::string MrecId() {
  return ApplovinMediationService::ConfigOrDefaults().MrecID();
}

}  // namespace

MrecAd::MrecAd()
    : extraParameters_(CustomDataValues()),
      logger_(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)),
      // A show before any load reports these.
      records_(NewRecords(MrecId(), kMrecFormat)) {}

bool MrecAd::Enabled() const { return !MrecId().empty(); }

// Nothing here stops a second call, which would add the six handlers again.
void MrecAd::Initialize() {
  vendor::applovin::AdViewCallbacks& mrec = vendor::applovin::MaxSdkCallbacks::MRec();
  mrec.OnAdLoadedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdLoaded));
  mrec.OnAdLoadFailedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdLoadFailed));
  mrec.OnAdClickedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdClicked));
  mrec.OnAdRevenuePaidEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdRevenuePaid));
  mrec.OnAdExpandedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdExpanded));
  mrec.OnAdCollapsedEvent.Add(MainThreadHandler(lifetime_, this, &MrecAd::OnMrecAdCollapsed));
}

void MrecAd::Load() {
  if (blockLoad_) {
    loadRequested_ = true;
    return;
  }
  if (isLoaded_ || isLoading_) return;
  const std::string id = MrecId();
  if (id.empty()) {
    logger_->Error("Mrec ID is invalid");
    return;
  }
  // Replaced once the load is accepted, so a held back or refused load leaves the last records
  // readable.
  records_ = NewRecords(id, kMrecFormat);
  MaxSdk::CreateMRec(id, vendor::applovin::MaxSdkBase::AdViewPosition::Centered);
  MaxSdk::SetMRecCustomData(id, CustomDataText());
  isLoaded_ = false;
  isLoading_ = true;
  isShowing_ = false;
  isDestroyed_ = false;
  // Raised after the flags are set, so a listener that asks IsLoading() gets true.
  loadedStatusChanged_.Emit();
}

void MrecAd::UnblockLoad() {
  blockLoad_ = false;
  if (!loadRequested_) return;
  // Cleared before the call, with the hold already off; otherwise Load would just note itself
  // again.
  loadRequested_ = false;
  Load();
}

void MrecAd::Show(std::optional<std::string> adTag) {
  const std::string id = MrecId();
  // A missing or empty tag makes no placement call; a given one goes to MAX ahead of the show.
  if (adTag && !adTag->empty()) MaxSdk::SetMRecPlacement(id, *adTag);
  MaxSdk::ShowMRec(id);
  isShowing_ = true;
  shown_.Emit(records_.data);
}

void MrecAd::Hide() {
  MaxSdk::HideMRec(MrecId());
  isShowing_ = false;
  hidden_.Emit();
}

void MrecAd::Destroy() {
  MaxSdk::DestroyMRec(MrecId());
  isLoaded_ = false;
  isLoading_ = false;
  isShowing_ = false;
  isDestroyed_ = true;
  destroyed_.Emit();
}

void MrecAd::OnMrecAdLoaded(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnMrecAdLoaded: " + adUnitId);
  logger_->Debug(adInfo.ToString());
  isLoaded_ = true;
  isLoading_ = false;
  // Loaded is raised before FillRecord runs, so listeners that need the network's data wait for
  // AdDataObtained.
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  FillRecord(*records_.data, adInfo, /*withNetworkPlacement*/ true);
  adDataObtained_.Emit(records_.data);
  records_.data->StartLoadingTime = DateTimeUtility::UtcNow();
}

void MrecAd::OnMrecAdLoadFailed(const std::string& adUnitId, const ErrorInfo& errorInfo) {
  logger_->Error("OnMrecAdLoadFailed: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isLoaded_ = false;
  isLoading_ = false;
  // ErrorData() still gives the earlier error during this event; the new one comes with
  // ErrorDataObtained.
  failedToLoad_.Emit();
  records_.error = FailureRecord(AdOpError::Load, errorInfo.Code);
  records_.data->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(records_.data, records_.error);
}

void MrecAd::OnMrecAdClicked(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdClicked: " + adUnitId);
  clicked_.Emit();
}

void MrecAd::OnMrecAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnMrecAdRevenuePaid: " + adUnitId);
  records_.revenue->SetRevenue(adInfo.Revenue);
  revenueDataObtained_.Emit(records_.data, records_.revenue);
}

void MrecAd::OnMrecAdExpanded(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdExpanded: " + adUnitId);
}

void MrecAd::OnMrecAdCollapsed(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdCollapsed: " + adUnitId);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
