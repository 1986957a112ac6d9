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
      data_(NewLoadRecord(MrecId(), kMrecFormat)),
      revenueData_(std::make_shared<AdRevenueDTO>()),
      errorData_(std::make_shared<AdErrorDTO>()) {}

bool MrecAd::Enabled() const { return !MrecId().empty(); }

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
  data_ = NewLoadRecord(id, kMrecFormat);
  errorData_ = std::make_shared<AdErrorDTO>();
  revenueData_ = std::make_shared<AdRevenueDTO>();
  MaxSdk::CreateMRec(id, vendor::applovin::MaxSdkBase::AdViewPosition::Centered);
  MaxSdk::SetMRecCustomData(id, CustomDataText());
  isLoaded_ = false;
  isLoading_ = true;
  isShowing_ = false;
  isDestroyed_ = false;
  loadedStatusChanged_.Emit();
}

void MrecAd::UnblockLoad() {
  blockLoad_ = false;
  if (!loadRequested_) return;
  loadRequested_ = false;
  Load();
}

void MrecAd::Show(std::optional<std::string> adTag) {
  const std::string id = MrecId();
  if (adTag && !adTag->empty()) MaxSdk::SetMRecPlacement(id, *adTag);
  MaxSdk::ShowMRec(id);
  isShowing_ = true;
  shown_.Emit(data_);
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
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  FillRecord(*data_, adInfo, /*withNetworkPlacement*/ true);
  adDataObtained_.Emit(data_);
  data_->StartLoadingTime = DateTimeUtility::UtcNow();
}

void MrecAd::OnMrecAdLoadFailed(const std::string& adUnitId, const ErrorInfo& errorInfo) {
  logger_->Error("OnMrecAdLoadFailed: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isLoaded_ = false;
  isLoading_ = false;
  failedToLoad_.Emit();
  errorData_ = FailureRecord(AdOpError::Load, errorInfo.Code);
  data_->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(data_, errorData_);
}

void MrecAd::OnMrecAdClicked(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdClicked: " + adUnitId);
  clicked_.Emit();
}

void MrecAd::OnMrecAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnMrecAdRevenuePaid: " + adUnitId);
  revenueData_->SetRevenue(adInfo.Revenue);
  revenueDataObtained_.Emit(data_, revenueData_);
}

void MrecAd::OnMrecAdExpanded(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdExpanded: " + adUnitId);
}

void MrecAd::OnMrecAdCollapsed(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnMrecAdCollapsed: " + adUnitId);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
