/*
 * Creates and places MAX banners, works out their width in points and logs the layout MAX gave
 * them. CreateMaxBanner reads the settings, divides pixel sizes by MAX's density and returns the
 * screen width, which BannerAdCore::Create keeps so that BannerWidthForNetwork can be applied once
 * the filling network is known. The functions keep no state of their own; flags and records stay
 * in the BannerAdCore template, whose header reaches the clock through StampNow without including
 * the date utility.
 */
#include "sdk/ads-applovin/detail/BannerAdCore.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/render/Display.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail {

namespace {

using vendor::applovin::BannerPosition;
using vendor::applovin::MaxSdk;
using vendor::applovin::MaxSdkUtils;

// The strings and the logger are taken by value because the coroutine outlives the call that
// started it; references would dangle after the first wait.
engine::Task<void> LayoutTask(std::string adUnitId, std::shared_ptr<Utilities::Logger> logger, std::string prefix,
                              double delaySeconds, bool showFirst, engine::CancellationToken stop) {
  try {
    co_await engine::Delay(delaySeconds, stop);
    if (showFirst) {
      MaxSdk::ShowBanner(adUnitId);
      // The wait runs twice here: with a delay of 0.5 the banner is shown at 0.5 s and its layout
      // read at 1 s.
      co_await engine::Delay(delaySeconds, stop);
    }
    const vendor::applovin::MaxSdkBase::Rect layout = MaxSdk::GetBannerLayout(adUnitId);
    logger->DebugFormat(prefix + "Banner layout:   x: {0}  y: {1}  width: {2}  height: {3}", layout.x,
                        layout.y, layout.width, layout.height);
  } catch (...) {
  }
}

}  // namespace

void StampNow(std::chrono::system_clock::time_point& stamp) { stamp = Toskel::Utilities::DateTimeUtility::UtcNow(); }

float BannerWidthForNetwork(std::string_view networkName, float screenWidth, bool atLeastMostOfTheScreen) {
  std::string lowered(networkName);
  // std::tolower is undefined for negative values, so each letter goes in as unsigned char.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  if (lowered != "google admob") return screenWidth;
  // On 400 points this gives 320, or 380 with the flag; on 1000 points 780, or 950 with it.
  const float width = screenWidth >= 780 ? 780.0f : 320.0f;
  return atLeastMostOfTheScreen ? std::max(0.95f * screenWidth, width) : width;
}

float SafeAreaWidthInPoints() { return engine::render::Display::safeArea().size.x / MaxSdkUtils::GetScreenDensity(); }

float CreateMaxBanner(const std::string& adUnitId) {
  const float density = MaxSdkUtils::GetScreenDensity();
  const engine::render::DisplayArea safeArea = engine::render::Display::safeArea();
  const float screenWidth = safeArea.size.x / density;
  const ApplovinMediationServiceConfig& settings = ApplovinMediationService::ConfigOrDefaults();
  const int offset = settings.BannerVerticalOffset();
  // Without an offset MAX places the banner itself and no width is set here.
  if (offset == 0) {
    MaxSdk::CreateBanner(adUnitId, settings.BannerPlacement());
  } else {
    // Here y is the banner's top edge in points. With density 3 and offset 150, a top banner gets
    // 50; a bottom one on a 2400 pixel high safe area with a 50 point banner gets 750 - 50 = 700.
    // Placements not listed keep 0.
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
        // The safe area's own offset is not added.
        y = (safeArea.size.y - static_cast<float>(offset)) / density - MaxSdkUtils::GetAdaptiveBannerHeight(screenWidth);
        break;
      default:
        break;
    }
    MaxSdk::CreateBanner(adUnitId, 0, y);
    MaxSdk::SetBannerWidth(adUnitId, screenWidth);
  }
  // Only switching adaptive sizing off is sent; otherwise MAX's own default stands.
  if (!settings.AdaptiveBanner) MaxSdk::SetBannerExtraParameter(adUnitId, "adaptive_banner", "false");
  const engine::Color& colour = settings.BannerBackgroundColor;
  MaxSdk::SetBannerBackgroundColor(adUnitId, {colour.r, colour.g, colour.b, colour.a});
  MaxSdk::SetBannerCustomData(adUnitId, CustomDataText());
  return screenWidth;
}

void LogBannerLayoutLater(std::string adUnitId, std::shared_ptr<Utilities::Logger> logger, std::string prefix,
                          double delaySeconds, bool showFirst) {
  Toskel::Managers::CoroutineManager* host = Toskel::Managers::CoroutineManager::Instance();
  if (!host) return;  // the application is quitting
  LayoutTask(std::move(adUnitId), std::move(logger), std::move(prefix), delaySeconds, showFirst,
             host->destroyCancellationToken());
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin::detail
