/*
 * Points the shared partial-screen controller at the service's MREC; the gates, loading and
 * showing are inherited.
 */
#include "sdk/ads/MrecAd.h"

namespace QuillmoorGames::TolvaneModule {

namespace {
// No impression-count accessors are passed, so those entries keep their defaults.
const detail::ControllerKind kMrec{"Mrec", "MrecAd", &TolvaneConfig::MrecEcpmEventThresholds,
                                   &TolvaneConfig::MrecCumulativeRevenueEventThresholds,
                                   &TolvaneConfig::CustomMrecRevenueEventsToFirebase};
}  // namespace

MrecAd::MrecAd() : PartialScreenAdController(kMrec) {}

IAdPartialScreen* MrecAd::ServiceAd() const { return detail::ServiceAd(&IMrecAdHandler::Mrec); }

}  // namespace QuillmoorGames::TolvaneModule
