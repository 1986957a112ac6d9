#include "sdk/ads-applovin/AppOpenAd.h"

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

std::string AppOpenId() {
  return ApplovinMediationService::ConfigOrDefaults().AppOpenID();
}

}  // namespace

AppOpenAd::AppOpenAd()
    : extraParameters_(CustomDataValues()),
      logger_(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)),
      // A show or a callback before any load writes its times here.
      data_(NewLoadRecord(AppOpenId(), kAppOpenFormat)),
      revenueData_(std::make_shared<AdRevenueDTO>()),
      errorData_(std::make_shared<AdErrorDTO>()) {}

bool AppOpenAd::Enabled() const { return !AppOpenId().empty(); }

bool AppOpenAd::IsLoaded() const {
  return Enabled() && MaxSdk::IsInitialized() && MaxSdk::IsAppOpenAdReady(AppOpenId());
}

void AppOpenAd::Initialize() {
  vendor::applovin::FullscreenCallbacks& appOpen = vendor::applovin::MaxSdkCallbacks::AppOpen();
  appOpen.OnAdLoadedEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdLoaded));
  appOpen.OnAdLoadFailedEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdLoadFailed));
  appOpen.OnAdDisplayedEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdDisplayed));
  appOpen.OnAdClickedEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdClicked));
  appOpen.OnAdRevenuePaidEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdRevenuePaid));
  appOpen.OnAdHiddenEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdHidden));
  appOpen.OnAdDisplayFailedEvent.Add(MainThreadHandler(lifetime_, this, &AppOpenAd::OnAppOpenAdFailedToDisplay));
}

void AppOpenAd::Load() {
  if (IsLoaded() || isLoading_) return;
  const std::string id = AppOpenId();
  if (id.empty()) {
    logger_->Error("App Open ID is invalid");
    return;
  }
  data_ = NewLoadRecord(id, kAppOpenFormat);
  errorData_ = std::make_shared<AdErrorDTO>();
  revenueData_ = std::make_shared<AdRevenueDTO>();
  MaxSdk::LoadAppOpenAd(id);
  // Listeners of this raise still read IsLoading as false.
  loadedStatusChanged_.Emit();
  isLoading_ = true;
}

void AppOpenAd::Show(std::optional<std::string> adTag) {
  data_->StartDisplayingTime = DateTimeUtility::UtcNow();
  MaxSdk::ShowAppOpenAd(AppOpenId(), adTag.value_or(std::string()), CustomDataText());
}

void AppOpenAd::OnAppOpenAdLoaded(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnAppOpenAdLoaded: " + adUnitId);
  logger_->Debug(adInfo.ToString());
  isLoading_ = false;
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  FillRecord(*data_, adInfo, /*withNetworkPlacement*/ false);
  adDataObtained_.Emit(data_);
}

void AppOpenAd::OnAppOpenAdLoadFailed(const std::string& adUnitId, const ErrorInfo& errorInfo) {
  logger_->Error("OnAppOpenAdLoadFailed: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isLoading_ = false;
  failedToLoad_.Emit();
  errorData_ = FailureRecord(AdOpError::Load, errorInfo.Code);
  data_->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(data_, errorData_);
}

void AppOpenAd::OnAppOpenAdDisplayed(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnAppOpenAdDisplayed: " + adUnitId);
  isShowing_ = true;
  shown_.Emit(data_);
}

void AppOpenAd::OnAppOpenAdFailedToDisplay(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo&) {
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  logger_->Error("OnAppOpenAdFailedToDisplay: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isShowing_ = false;
  failedToShow_.Emit();
  errorData_ = FailureRecord(AdOpError::Display, errorInfo.Code);
  errorDataObtained_.Emit(data_, errorData_);
}

void AppOpenAd::OnAppOpenAdClicked(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnAppOpenAdClicked: " + adUnitId);
  clicked_.Emit();
}

void AppOpenAd::OnAppOpenAdHidden(const std::string& adUnitId, const AdInfo&) {
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  logger_->Debug("OnAppOpenAdHidden: " + adUnitId);
  isShowing_ = false;
  closed_.Emit(true);
}

void AppOpenAd::OnAppOpenAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnAppOpenAdRevenuePaid: " + adUnitId);
  revenueData_->SetRevenue(adInfo.Revenue);
  revenueDataObtained_.Emit(data_, revenueData_);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
