#include "sdk/ads-applovin/UnitBannerAd.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/async/Task.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "sdk/ads-applovin/ApplovinAdRecords.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

namespace {

using vendor::applovin::AdInfo;
using vendor::applovin::BannerPosition;
using vendor::applovin::ErrorInfo;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkCallbacks;
using vendor::applovin::MaxSdkUtils;
using Toskel::Utilities::DateTimeUtility;

constexpr std::string_view kPrefix = "[UNITBANNERAD] ";
constexpr double kLayoutDelaySeconds = 0.1;

struct Units {
  std::map<std::string, std::unique_ptr<UnitBannerAd>, std::less<>> byId;
};

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return text;
}

// The layout 100 ms on, unless the routine host goes first; a failure ends it quietly.
engine::Task<void> LogBannerLayout(std::string adUnitId, std::shared_ptr<Utilities::Logger> logger,
                                   engine::CancellationToken stop) {
  try {
    co_await engine::Delay(kLayoutDelaySeconds, stop);
    const vendor::applovin::MaxSdkBase::Rect layout = MaxSdk::GetBannerLayout(adUnitId);
    logger->DebugFormat(std::string(kPrefix) + "Banner layout: \n  x: {0}\n  y: {1}\n  width: {2}\n  height: {3}",
                        layout.x, layout.y, layout.width, layout.height);
  } catch (...) {
  }
}

}  // namespace

struct UnitBannerAd::CallbackIds {
  using Id = std::uint64_t;
  Id loaded = 0, loadFailed = 0, clicked = 0, revenuePaid = 0, expanded = 0, collapsed = 0;
};

UnitBannerAd& UnitBannerAd::New(std::string_view bannerAdUnitId) {
  std::string id = TrimmedId(bannerAdUnitId);
  Units& units = Toskel::ClassState<Units>::Get();
  auto found = units.byId.find(id);
  if (found == units.byId.end()) {
    auto unit = std::make_unique<UnitBannerAd>(id);
    found = units.byId.emplace(std::move(id), std::move(unit)).first;
  }
  return *found->second;
}

UnitBannerAd::UnitBannerAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)),
      extraParameters_(CustomDataValues()),
      logger_(Utilities::LogManager::GetLogger(ApplovinMediationService::kLoggerName)),
      // A show before any load reports these.
      data_(NewLoadRecord(adUnitId_, kBannerFormat)),
      revenueData_(std::make_shared<AdRevenueDTO>()),
      errorData_(std::make_shared<AdErrorDTO>()),
      callbackIds_(std::make_unique<CallbackIds>()) {}

// MAX's lists go with the engine; the handlers left in them are quiet once the lifetime ends.
UnitBannerAd::~UnitBannerAd() = default;

void UnitBannerAd::Log(std::string_view what) const { logger_->Info(std::string(kPrefix) + std::string(what)); }

void UnitBannerAd::Initialize() {
  Log("Attempt to initialize banner: " + adUnitId_);
  if (initialized_) return;
  initialized_ = true;
  Log("Initializing banner: " + adUnitId_);
  // Other units' callbacks are dropped where MAX calls.
  auto forThisUnit = [this](auto handler) { return MainThreadHandler(lifetime_, this, handler, adUnitId_); };
  vendor::applovin::AdViewCallbacks& banner = MaxSdkCallbacks::Banner();
  callbackIds_->loaded = banner.OnAdLoadedEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdLoaded));
  callbackIds_->loadFailed = banner.OnAdLoadFailedEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdLoadFailed));
  callbackIds_->clicked = banner.OnAdClickedEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdClicked));
  callbackIds_->revenuePaid = banner.OnAdRevenuePaidEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdRevenuePaid));
  callbackIds_->expanded = banner.OnAdExpandedEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdExpanded));
  callbackIds_->collapsed = banner.OnAdCollapsedEvent.Add(forThisUnit(&UnitBannerAd::OnBannerAdCollapsed));
}

void UnitBannerAd::RemoveCallbacks() {
  vendor::applovin::AdViewCallbacks& banner = MaxSdkCallbacks::Banner();
  banner.OnAdLoadedEvent.Remove(callbackIds_->loaded);
  banner.OnAdLoadFailedEvent.Remove(callbackIds_->loadFailed);
  banner.OnAdClickedEvent.Remove(callbackIds_->clicked);
  banner.OnAdRevenuePaidEvent.Remove(callbackIds_->revenuePaid);
  banner.OnAdExpandedEvent.Remove(callbackIds_->expanded);
  banner.OnAdCollapsedEvent.Remove(callbackIds_->collapsed);
  *callbackIds_ = {};
}

void UnitBannerAd::UnblockLoad() {
  blockLoad_ = false;
  if (!loadRequested_) return;
  loadRequested_ = false;
  Load();
}

void UnitBannerAd::Load() {
  if (blockLoad_) {
    loadRequested_ = true;
    return;
  }
  if (isLoaded_ || isLoading_) return;
  if (adUnitId_.empty()) {
    Log("Banner ID is invalid (" + adUnitId_ + ")");
    return;
  }
  data_ = NewLoadRecord(adUnitId_, kBannerFormat);
  errorData_ = std::make_shared<AdErrorDTO>();
  revenueData_ = std::make_shared<AdRevenueDTO>();
  isShowing_ = false;
  isLoaded_ = false;
  isLoading_ = true;
  isDestroyed_ = false;
  loadedStatusChanged_.Emit();
  LoadBannerInternal();
}

void UnitBannerAd::MeasureSafeArea() {
  dpScreenWidth_ = engine::render::Display::safeArea().size.x / MaxSdkUtils::GetScreenDensity();
}

void UnitBannerAd::LoadBannerInternal() {
  Log("Will create and load banner: " + adUnitId_);
  const float density = MaxSdkUtils::GetScreenDensity();
  const engine::render::DisplayArea safeArea = engine::render::Display::safeArea();
  dpScreenWidth_ = safeArea.size.x / density;
  const std::shared_ptr<ApplovinMediationServiceConfig> config = ApplovinMediationService::LoadedConfig();
  const ApplovinMediationServiceConfig defaults;
  const ApplovinMediationServiceConfig& settings = config ? *config : defaults;
  const int offset = settings.BannerVerticalOffset();
  if (offset == 0) {
    MaxSdk::CreateBanner(adUnitId_, settings.BannerPlacement());
  } else {
    float y = 0;
    switch (settings.BannerPlacement()) {
      case BannerPosition::TopLeft:
      case BannerPosition::TopCenter:
      case BannerPosition::TopRight:
        y = static_cast<float>(offset) / density;
        break;
      case BannerPosition::BottomLeft:
      case BannerPosition::BottomCenter:
      case BannerPosition::BottomRight:
        y = (safeArea.size.y - static_cast<float>(offset)) / density -
            MaxSdkUtils::GetAdaptiveBannerHeight(*dpScreenWidth_);
        break;
      default:
        break;
    }
    MaxSdk::CreateBanner(adUnitId_, 0, y);
    MaxSdk::SetBannerWidth(adUnitId_, *dpScreenWidth_);
  }
  if (!settings.AdaptiveBanner) MaxSdk::SetBannerExtraParameter(adUnitId_, "adaptive_banner", "false");
  const engine::Color& colour = settings.BannerBackgroundColor;
  MaxSdk::SetBannerBackgroundColor(adUnitId_, {colour.r, colour.g, colour.b, colour.a});
  MaxSdk::SetBannerCustomData(adUnitId_, CustomDataText());
  Log("Created banner, loading: " + adUnitId_);
}

void UnitBannerAd::Show(std::optional<std::string> adTag) {
  Log("Attempt to show banner: " + adUnitId_);
  if (adTag && !adTag->empty()) MaxSdk::SetBannerPlacement(adUnitId_, *adTag);
  AdjustBannerSizeForNetwork();
  isShowing_ = true;
  shown_.Emit(data_);
}

void UnitBannerAd::AdjustBannerSizeForNetwork() {
  Log("showed banner network name : " + networkName_);
  MaxSdk::HideBanner(adUnitId_);
  // A show before any load has no width yet; a width of 0 would hide the banner.
  if (!dpScreenWidth_) MeasureSafeArea();
  const float screenWidth = *dpScreenWidth_;
  float width = screenWidth;
  if (Lowered(networkName_) == "google admob") width = std::max(0.95f * screenWidth, screenWidth >= 780 ? 780.0f : 320.0f);
  MaxSdk::SetBannerWidth(adUnitId_, width);
  MaxSdk::ShowBanner(adUnitId_);
  PrintBannerLayout();
}

void UnitBannerAd::PrintBannerLayout() const {
  Toskel::Managers::CoroutineManager* host = Toskel::Managers::CoroutineManager::Instance();
  if (!host) return;  // the application is quitting
  LogBannerLayout(adUnitId_, logger_, host->destroyCancellationToken());
}

void UnitBannerAd::Hide() {
  Log("Hide banner: " + adUnitId_);
  MaxSdk::HideBanner(adUnitId_);
  isShowing_ = false;
  hidden_.Emit();
}

void UnitBannerAd::Destroy() {
  Log("Destroy banner: " + adUnitId_);
  MaxSdk::DestroyBanner(adUnitId_);
  isShowing_ = false;
  isLoaded_ = false;
  isLoading_ = false;
  isDestroyed_ = true;
  destroyed_.Emit();
}

void UnitBannerAd::Dispose() {
  Hide();
  Destroy();
  if (disposed_) return;
  disposed_ = true;
  RemoveCallbacks();
}

void UnitBannerAd::OnBannerAdLoaded(const std::string&, const AdInfo& adInfo) {
  networkName_ = adInfo.NetworkName;
  if (isShowing_) AdjustBannerSizeForNetwork();
  Log("OnBannerAdLoaded: " + adUnitId_);
  Log(adInfo.ToString());
  isLoaded_ = true;
  isLoading_ = false;
  revenue_ = adInfo.Revenue;
  loaded_.Emit();
  loadedStatusChanged_.Emit();
  FillRecord(*data_, adInfo, /*withNetworkPlacement*/ true);
  adDataObtained_.Emit(data_);
  data_->StartLoadingTime = DateTimeUtility::UtcNow();
}

void UnitBannerAd::OnBannerAdLoadFailed(const std::string&, const ErrorInfo& errorInfo) {
  Log("OnBannerAdLoadFailed: " + adUnitId_);
  Log(errorInfo.ToString());
  isLoaded_ = false;
  isLoading_ = false;
  failedToLoad_.Emit();
  errorData_ = FailureRecord(AdOpError::Load, errorInfo.Code);
  data_->EndLoadingTime = DateTimeUtility::UtcNow();
  errorDataObtained_.Emit(data_, errorData_);
}

void UnitBannerAd::OnBannerAdClicked(const std::string&, const AdInfo&) {
  Log("OnBannerAdClicked: " + adUnitId_);
  clicked_.Emit();
}

void UnitBannerAd::OnBannerAdRevenuePaid(const std::string&, const AdInfo& adInfo) {
  Log("OnBannerAdRevenuePaid: " + adUnitId_);
  revenueData_ = std::make_shared<AdRevenueDTO>();
  revenueData_->SetRevenue(adInfo.Revenue);
  revenueDataObtained_.Emit(data_, revenueData_);
}

void UnitBannerAd::OnBannerAdExpanded(const std::string&, const AdInfo&) {
  engine::Log::Info("", std::string(kPrefix) + "OnBannerAdExpanded: " + adUnitId_);
}

void UnitBannerAd::OnBannerAdCollapsed(const std::string&, const AdInfo&) { Log("OnBannerAdCollapsed: " + adUnitId_); }

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
