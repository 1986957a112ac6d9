/*
 * Loads and shows one app-open ad through MAX and turns MAX's callbacks into this ad's signals.
 * Load and Show only ask; the outcome comes later through the handlers that Initialize subscribes,
 * so Initialize has to come before the first Load. The loading and showing flags and the current
 * records are the state they share. Load replaces the records, and later callbacks write their
 * times, errors and revenue into them.
 */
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
      records_(NewRecords(AppOpenId(), kAppOpenFormat)) {}

bool AppOpenAd::Enabled() const { return !AppOpenId().empty(); }

bool AppOpenAd::IsLoaded() const {
  // Tested in this order so that MAX is asked about the unit only when there is an id and MAX has
  // started.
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
  // Each load gets its own records; the times, errors and revenue that follow are written there
  // until the next load.
  records_ = NewRecords(id, kAppOpenFormat);
  MaxSdk::LoadAppOpenAd(id);
  // Listeners of this raise still read IsLoading as false.
  loadedStatusChanged_.Emit();
  isLoading_ = true;
}

void AppOpenAd::Show(std::optional<std::string> adTag) {
  // The display time starts when the show is asked for, not when MAX reports the ad as displayed.
  records_.data->StartDisplayingTime = DateTimeUtility::UtcNow();
  MaxSdk::ShowAppOpenAd(AppOpenId(), adTag.value_or(std::string()), CustomDataText());
}

void AppOpenAd::OnAppOpenAdLoaded(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnAppOpenAdLoaded: " + adUnitId);
  logger_->Debug(adInfo.ToString());
  // The flag falls before the signals, so a listener that reads IsLoading already sees false.
  isLoading_ = false;
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  // The two signals above are raised before the record is filled; adDataObtained_ is the one that
  // brings it filled.
  FillRecord(*records_.data, adInfo, /*withNetworkPlacement*/ false);
  adDataObtained_.Emit(records_.data);
}

void AppOpenAd::OnAppOpenAdLoadFailed(const std::string& adUnitId, const ErrorInfo& errorInfo) {
  logger_->Error("OnAppOpenAdLoadFailed: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isLoading_ = false;
  failedToLoad_.Emit();
  // The error record is made after failedToLoad_ is raised, so listeners get this error from
  // errorDataObtained_.
  records_.error = FailureRecord(AdOpError::Load, errorInfo.Code);
  records_.data->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(records_.data, records_.error);
}

void AppOpenAd::OnAppOpenAdDisplayed(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnAppOpenAdDisplayed: " + adUnitId);
  // Set here and not in Show, so IsShowing stays false between the request and MAX's callback.
  isShowing_ = true;
  shown_.Emit(records_.data);
}

void AppOpenAd::OnAppOpenAdFailedToDisplay(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo&) {
  // The end time is taken first, so that logging and listeners do not add to it.
  records_.data->EndDisplayingTime = DateTimeUtility::UtcNow();
  logger_->Error("OnAppOpenAdFailedToDisplay: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  isShowing_ = false;
  failedToShow_.Emit();
  records_.error = FailureRecord(AdOpError::Display, errorInfo.Code);
  errorDataObtained_.Emit(records_.data, records_.error);
}

void AppOpenAd::OnAppOpenAdClicked(const std::string& adUnitId, const AdInfo&) {
  logger_->Debug("OnAppOpenAdClicked: " + adUnitId);
  clicked_.Emit();
}

void AppOpenAd::OnAppOpenAdHidden(const std::string& adUnitId, const AdInfo&) {
  records_.data->EndDisplayingTime = DateTimeUtility::UtcNow();
  logger_->Debug("OnAppOpenAdHidden: " + adUnitId);
  isShowing_ = false;
  closed_.Emit(true);
}

void AppOpenAd::OnAppOpenAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
  logger_->Debug("OnAppOpenAdRevenuePaid: " + adUnitId);
  // Written before the raise, so listeners get the amount together with the ad's record.
  records_.revenue->SetRevenue(adInfo.Revenue);
  revenueDataObtained_.Emit(records_.data, records_.revenue);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
