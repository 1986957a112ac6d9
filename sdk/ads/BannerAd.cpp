/*
 * Binds the shared partial-screen controller to the service's banner and adds the automatic show
 * after a load.
 */
#include "sdk/ads/BannerAd.h"

#include <optional>

namespace QuillmoorGames::TolvaneModule {

namespace {
// Also names the getter and setter through which paid impressions are counted.
const detail::ControllerKind kBanner{"Banner",
                                     "BannerAd",
                                     &TolvaneConfig::BannerEcpmEventThresholds,
                                     &TolvaneConfig::BannerCumulativeRevenueEventThresholds,
                                     &TolvaneConfig::CustomBannerRevenueEventsToFirebase,
                                     &Tolvane::BannerImpressionCount,
                                     &Tolvane::SetBannerImpressionCount};
}  // namespace

BannerAd::BannerAd() : PartialScreenAdController(kBanner) {}

IAdPartialScreen* BannerAd::ServiceAd() const { return detail::ServiceAd(&IBannerAdHandler::Banner); }

void BannerAd::OnServiceLoaded() {
  // The base goes first, so Loaded is raised before a show can begin.
  PartialScreenAdController::OnServiceLoaded();
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  // Without settings nothing is shown; the automatic show carries no placement tag.
  if (config && config->AutoShowBannerAfterLoad) Show(std::nullopt);
}

}  // namespace QuillmoorGames::TolvaneModule
