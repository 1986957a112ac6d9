/*
 * Relays the service's app-open ad to the game and decides when the next one loads. Initialize
 * binds the service's ad, after which its shown, failed and closed events arrive in the OnService
 * methods. These raise the controller's own events, and the last two may start a new load.
 */
#include "sdk/ads/AppOpenAd.h"

#include <chrono>
#include <utility>


namespace QuillmoorGames::TolvaneModule {

using Toskel::Utilities::DateTimeUtility;

namespace {
const detail::ControllerKind kAppOpen{"App open", "AppOpenAd", &TolvaneConfig::AppOpenEcpmEventThresholds,
                                      &TolvaneConfig::AppOpenCumulativeRevenueEventThresholds,
                                      &TolvaneConfig::CustomAppOpenRevenueEventsToFirebase};
}  // namespace

AppOpenAd::AppOpenAd() : FullScreenAdController(kAppOpen), StoredShowCap(Tolvane::StoreKeys::AppOpenAdNextShowTime) {}

IAdFullScreen* AppOpenAd::ServiceAd() const { return detail::ServiceAd(&IAppOpenAdHandler::AppOpen); }

bool AppOpenAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceAd()) && !Tolvane::NoAds(); }

void AppOpenAd::Initialize() {
  // The service's ad is dereferenced only past this check.
  if (!Enabled()) {
    Log().Info("App open is disabled");
    return;
  }
  BindServiceAd(*ServiceAd());
  if (Tolvane::FirstSession()) {
    // Without settings the cap is 0 and the next show time is simply now; a cap of 30 at 12:00:00
    // gives 12:00:30.
    const int cap = Tolvane::Config() ? Tolvane::Config()->FirstAppOpenShowCap : 0;
    SetNextShowTime(DateTimeUtility::UtcNow() + std::chrono::seconds(cap));
  }
  LogNextShowTime();
}

void AppOpenAd::Load() { LoadThroughGates(Enabled()); }

void AppOpenAd::Show(std::optional<std::string> adTag) {
  if (!Enabled()) {
    Log().Info("App open is disabled");
  } else if (IsShowing()) {
    Log().Info("App open is already showing");
  } else {
    ServiceAd()->Show(std::move(adTag));
  }
}

void AppOpenAd::OnServiceShown(std::shared_ptr<AdDTO> adDTO) {
  shown_.Emit(adDTO);
  TolvaneUtility::SendAdAction(AdAction::Shown, adDTO);
}

void AppOpenAd::OnServiceFailedToShow() {
  failedToShow_.Emit();
  // A running cooldown ends in Capped with no reload; the automatic load is for failures outside
  // it.
  const double cooldown = Cooldown();
  if (cooldown > 0) {
    Log().ErrorFormat("Can't show open ads. Wait {0} seconds...", cooldown);
    capped_.Emit();
  } else if (std::shared_ptr<TolvaneConfig> config = Tolvane::Config(); config && config->AutoLoadAppOpenAfterClose) {
    Load();
  }
}

void AppOpenAd::OnServiceClosed(bool) {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  const bool autoLoad = config && config->AutoLoadAppOpenAfterClose;
  // The cap is set before Closed is raised, so listeners already find the new time. Load comes
  // last, after Data() has been read for the Watched report.
  if (autoLoad) {
    CapFor(config->AppOpenShowCap);
  }
  closed_.Emit(true);
  TolvaneUtility::SendAdAction(AdAction::Watched, Data());
  if (autoLoad) {
    Log().Debug("AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically.");
    Load();
  }
}

}  // namespace QuillmoorGames::TolvaneModule
