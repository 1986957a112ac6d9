/*
 * Keeps one MAX banner in step with the ad's own state: a load starts a fresh record and creates
 * the view, and MAX's callbacks then fill or fail that record. Counts gates every callback by the
 * record's id, so Load has to set the record up before it creates the view. Show, and a load that
 * arrives while the banner is showing, share one path that hides the view, resizes it and
 * schedules it to appear again.
 */
#include "sdk/ads-applovin/BannerAd.h"

#include <utility>

#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/logging/LogManager.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using vendor::applovin::AdInfo;
using vendor::applovin::ErrorInfo;
using vendor::applovin::MaxSdk;

constexpr double kShowDelaySeconds = 0.1;

// As stored: not trimmed.
std::string BannerId() { return ApplovinMediationService::ConfigOrDefaults().BannerID(); }

}  // namespace

BannerAd::BannerAd() : BannerAdCore(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)) {
  StartRecords(BannerId());  // a show before any load reports these
}

BannerAd::~BannerAd() = default;

bool BannerAd::Enabled() const { return !BannerId().empty(); }

// The constructor already puts the configured id in a record, so the id alone could match before
// any load; accepted_ closes that gap.
bool BannerAd::Counts(const std::string& adUnitId) const { return accepted_ && adUnitId == records_.data->Id; }

void BannerAd::Initialize() {
  logger_->Info("[BANNERAD] Attempt to initialize banner");
  if (initialized_) return;
  initialized_ = true;
  logger_->Info("[BANNERAD] Initializing banner");
  AddCallbacks(this, std::nullopt);  // the record's id decides, on the main thread
}

void BannerAd::Load() {
  if (!LoadMayStart()) return;
  // Read once, so the check, the record and the created view share one id even if the settings
  // change. An empty id returns before the previous record and accepted_ are touched.
  const std::string id = BannerId();
  if (id.empty()) {
    logger_->Error("Banner ID is invalid");
    return;
  }
  StartRecords(id);
  accepted_ = true;
  Create(id);
  MarkLoading();
}

void BannerAd::Show(std::optional<std::string> adTag) {
  const std::string id = BannerId();
  // Without a tag, or with an empty one, no placement call is made and an earlier placement is
  // left as it is.
  if (adTag && !adTag->empty()) MaxSdk::SetBannerPlacement(id, *adTag);
  AdjustBannerSizeForNetwork();
  MarkShown();
}

void BannerAd::AdjustBannerSizeForNetwork() {
  logger_->Info("[BANNERAD] showed banner network name : " + networkName_);
  const std::string id = BannerId();
  MaxSdk::HideBanner(id);
  MaxSdk::SetBannerWidth(id, NetworkWidth(/*atLeastMostOfTheScreen*/ false));
  // Shown again 100 ms on, the layout line 100 ms after that.
  detail::LogBannerLayoutLater(id, logger_, "[BANNERAD] ", kShowDelaySeconds, /*showFirst*/ true);
}

void BannerAd::Hide() { HideView(BannerId()); }

void BannerAd::Destroy() { DestroyView(BannerId()); }

void BannerAd::OnBannerAdLoaded(const std::string& adUnitId, const AdInfo& adInfo) {
  if (!Counts(adUnitId)) return;
  networkName_ = adInfo.NetworkName;
  // The network name is stored first because the resize logs it. When a refresh arrives for a
  // banner on screen, the width is worked out again at once.
  if (isShowing_) AdjustBannerSizeForNetwork();
  logger_->Debug("OnBannerAdLoaded: " + adUnitId);
  logger_->Debug(adInfo.ToString());
  Filled(adInfo);
}

void BannerAd::OnBannerAdLoadFailed(const std::string& adUnitId, const ErrorInfo& errorInfo) {
  if (!Counts(adUnitId)) return;
  logger_->Error("OnBannerAdLoadFailed: " + adUnitId);
  logger_->Error(errorInfo.ToString());
  FailedToFill(errorInfo);
}

void BannerAd::OnBannerAdClicked(const std::string& adUnitId, const AdInfo&) {
  if (!Counts(adUnitId)) return;
  logger_->Debug("OnBannerAdClicked: " + adUnitId);
  clicked_.Emit();
}

void BannerAd::OnBannerAdRevenuePaid(const std::string& adUnitId, const AdInfo& adInfo) {
  if (!Counts(adUnitId)) return;
  logger_->Debug("OnBannerAdRevenuePaid: " + adUnitId);
  RevenuePaid(adInfo);
}

void BannerAd::OnBannerAdExpanded(const std::string& adUnitId, const AdInfo&) {
  if (Counts(adUnitId)) logger_->Debug("OnBannerAdExpanded: " + adUnitId);
}

void BannerAd::OnBannerAdCollapsed(const std::string& adUnitId, const AdInfo&) {
  if (Counts(adUnitId)) logger_->Debug("OnBannerAdCollapsed: " + adUnitId);
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
