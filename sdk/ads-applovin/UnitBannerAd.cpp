/*
 * Keeps one banner object per trimmed id and carries it through MAX's create, show, hide and
 * destroy calls. Load prepares the records and the loading state and then creates the view; MAX's
 * answer comes back through the callback handlers, which note the network and revenue of the fill
 * and pass the result to the shared banner core. Show and a fill that arrives while showing both
 * go through the same resize step, which depends on the network name noted last.
 */
#include "sdk/ads-applovin/UnitBannerAd.h"

#include <utility>

#include "platform/base/Log.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using vendor::applovin::AdInfo;
using vendor::applovin::ErrorInfo;
using vendor::applovin::MaxSdk;

constexpr std::string_view kPrefix = "[UNITBANNERAD] ";
constexpr double kLayoutDelaySeconds = 0.1;

// Owns the units by trimmed id. Nothing here erases an entry, so a reference from New stays valid
// as long as this state does.
struct Units {
  std::map<std::string, std::unique_ptr<UnitBannerAd>, std::less<>> byId;
};

}  // namespace

UnitBannerAd& UnitBannerAd::New(std::string_view bannerAdUnitId) {
  std::string id = TrimmedId(bannerAdUnitId);
  Units& units = Toskel::ClassState<Units>::Get();
  auto found = units.byId.find(id);
  if (found == units.byId.end()) {
    // The unit takes a copy of id first, because the next line moves id into the map key.
    auto unit = std::make_unique<UnitBannerAd>(id);
    found = units.byId.emplace(std::move(id), std::move(unit)).first;
  }
  return *found->second;
}

UnitBannerAd::UnitBannerAd(std::string adUnitId)
    : BannerAdCore(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)),
      adUnitId_(std::move(adUnitId)) {
  StartRecords(adUnitId_);  // a show before any load reports these
}

// MAX's lists go with the engine; the handlers left in them are quiet once the lifetime ends.
UnitBannerAd::~UnitBannerAd() = default;

void UnitBannerAd::Log(std::string_view what) const { logger_->Info(std::string(kPrefix) + std::string(what)); }

void UnitBannerAd::Initialize() {
  Log("Attempt to initialize banner: " + adUnitId_);
  // Later calls stop here, so the handlers join MAX's lists at most once.
  if (initialized_) return;
  initialized_ = true;
  Log("Initializing banner: " + adUnitId_);
  AddCallbacks(this, adUnitId_);  // other units' callbacks are dropped where MAX calls
}

void UnitBannerAd::Load() {
  if (!LoadMayStart()) return;
  if (adUnitId_.empty()) {
    Log("Banner ID is invalid (" + adUnitId_ + ")");
    return;
  }
  // Records and loading state are set before Create, so both are in place when MAX answers this
  // load.
  StartRecords(adUnitId_);
  MarkLoading();
  Log("Will create and load banner: " + adUnitId_);
  Create(adUnitId_);
  Log("Created banner, loading: " + adUnitId_);
}

void UnitBannerAd::Show(std::optional<std::string> adTag) {
  Log("Attempt to show banner: " + adUnitId_);
  // Has to precede the ShowBanner call in the resize step for this show to carry the tag. A
  // missing or empty tag leaves MAX's placement untouched.
  if (adTag && !adTag->empty()) MaxSdk::SetBannerPlacement(adUnitId_, *adTag);
  AdjustBannerSizeForNetwork();
  MarkShown();
}

// Ends with the banner visible whatever its state before, so it is called only from Show or when
// isShowing_ is true.
void UnitBannerAd::AdjustBannerSizeForNetwork() {
  Log("showed banner network name : " + networkName_);
  MaxSdk::HideBanner(adUnitId_);
  MaxSdk::SetBannerWidth(adUnitId_, NetworkWidth(/*atLeastMostOfTheScreen*/ true));
  MaxSdk::ShowBanner(adUnitId_);
  detail::LogBannerLayoutLater(adUnitId_, logger_, std::string(kPrefix), kLayoutDelaySeconds, /*showFirst*/ false);
}

void UnitBannerAd::Hide() {
  Log("Hide banner: " + adUnitId_);
  HideView(adUnitId_);
}

void UnitBannerAd::Destroy() {
  Log("Destroy banner: " + adUnitId_);
  DestroyView(adUnitId_);
}

void UnitBannerAd::OnBannerAdLoaded(const std::string&, const AdInfo& adInfo) {
  // Stored before the resize, which picks the width by network; otherwise a visible banner would
  // be sized for the previous fill.
  networkName_ = adInfo.NetworkName;
  if (isShowing_) AdjustBannerSizeForNetwork();
  Log("OnBannerAdLoaded: " + adUnitId_);
  Log(adInfo.ToString());
  // Set before Filled, so code that reacts to the fill reads this load's revenue. The failure
  // handler does not assign it: after a fill of 0.02 and then a failed load, Revenue still gives
  // 0.02.
  revenue_ = adInfo.Revenue;
  Filled(adInfo);
}

void UnitBannerAd::OnBannerAdLoadFailed(const std::string&, const ErrorInfo& errorInfo) {
  Log("OnBannerAdLoadFailed: " + adUnitId_);
  Log(errorInfo.ToString());
  FailedToFill(errorInfo);
}

void UnitBannerAd::OnBannerAdClicked(const std::string&, const AdInfo&) {
  Log("OnBannerAdClicked: " + adUnitId_);
  clicked_.Emit();
}

void UnitBannerAd::OnBannerAdRevenuePaid(const std::string&, const AdInfo& adInfo) {
  Log("OnBannerAdRevenuePaid: " + adUnitId_);
  RevenuePaid(adInfo);
}

void UnitBannerAd::OnBannerAdExpanded(const std::string&, const AdInfo&) {
  engine::Log::Info("", std::string(kPrefix) + "OnBannerAdExpanded: " + adUnitId_);
}

void UnitBannerAd::OnBannerAdCollapsed(const std::string&, const AdInfo&) { Log("OnBannerAdCollapsed: " + adUnitId_); }

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
