/*
 * Plays the service's rewarded video and tells the caller how it ended. Show puts the two
 * callbacks into class-wide signals and starts the video; the end arrives later in OnServiceClosed
 * or OnServiceFailedToShow. Each of these emits one signal before it raises the game's event, then
 * empties both signals and asks for the next load.
 */
#include "sdk/ads/RewardedVideoAd.h"

#include <utility>

#include "sdk/ads/detail/BannerHiding.h"
#include "sdk/core/singletons/ClassState.h"

namespace QuillmoorGames::TolvaneModule {

namespace {

const detail::ControllerKind kRewardedVideo{"Rewarded Video",
                                            "RewardedVideoAd",
                                            &TolvaneConfig::RewardedVideoEcpmEventThresholds,
                                            &TolvaneConfig::RewardedVideoCumulativeRevenueEventThresholds,
                                            &TolvaneConfig::CustomRewardedVideoRevenueEventsToFirebase,
                                            &Tolvane::RewardedImpressionCount,
                                            &Tolvane::SetRewardedImpressionCount};

// Shared by the class and not held in a controller, which lets the static OnWatched and OnAborted
// reach them.
struct ShowCallbacks {
  AdSignal watched;
  AdSignal aborted;
};
ShowCallbacks& Callbacks() { return Toskel::ClassState<ShowCallbacks>::Get(); }

// Drops whatever an earlier show left, so callbacks are replaced and never pile up. An empty
// function leaves the signal without a listener, and emitting it then does nothing.
void Assign(AdSignal& signal, std::function<void()> callback) {
  signal.DisconnectAll();
  // The signal owns the callback until the show ends (DisconnectAll).
  if (callback) static_cast<void>(signal.Connect(std::move(callback)).release());
}

}  // namespace

RewardedVideoAd::RewardedVideoAd() : FullScreenAdController(kRewardedVideo) {}

AdEvent RewardedVideoAd::OnWatched() { return Callbacks().watched; }
AdEvent RewardedVideoAd::OnAborted() { return Callbacks().aborted; }

IAdFullScreen* RewardedVideoAd::ServiceAd() const {
  return detail::ServiceAd(&IRewardedVideoAdHandler::RewardedVideo);
}

bool RewardedVideoAd::Enabled() const { return detail::ModuleAndAdEnabled(ServiceAd()); }

void RewardedVideoAd::Initialize() {
  if (!Enabled()) {
    Log().Info("Rewarded Video is disabled");
    return;
  }
  BindServiceAd(*ServiceAd());
}

void RewardedVideoAd::Load() { LoadThroughGates(Enabled()); }

void RewardedVideoAd::Show(std::function<void()> onSuccess, std::function<void()> onFail,
                           std::optional<std::string> adTag) {
  IAdFullScreen* ad = ServiceAd();
  if (!ad) {
    // Nothing will close: the caller hears at once that there is no video.
    ClearCallbacks();
    // Runs after the clearing, so callbacks set by a Show made inside onFail are not wiped here.
    if (onFail) onFail();
    return;
  }
  // Both signals are filled before the service is asked, so a failure reported from inside its
  // Show call still reaches onFail.
  Assign(Callbacks().watched, std::move(onSuccess));
  Assign(Callbacks().aborted, std::move(onFail));
  ad->Show(std::move(adTag));
}

void RewardedVideoAd::Show(std::optional<std::string> adTag) { Show(nullptr, nullptr, std::move(adTag)); }

void RewardedVideoAd::OnServiceShown(std::shared_ptr<AdDTO> adDTO) {
  shown_.Emit(adDTO);
  willHideBannerOnShown_ = detail::HideShowingBanner();
  if (willHideBannerOnShown_) TolvaneUtility::SendAdAction(AdAction::Shown, adDTO);
}

void RewardedVideoAd::OnServiceFailedToShow() {
  Callbacks().aborted.Emit();
  failedToShow_.Emit();
  ClearCallbacks();
  ReloadAfterClose();
}

void RewardedVideoAd::OnServiceClosed(bool watched) {
  (watched ? Callbacks().watched : Callbacks().aborted).Emit();
  detail::ShowBannerAgainIfHidden(willHideBannerOnShown_);
  closed_.Emit(watched);
  TolvaneUtility::SendAdAction(AdAction::Watched, Data());
  ClearCallbacks();
  ReloadAfterClose();
}

void RewardedVideoAd::ClearCallbacks() {
  // Also releases what the callbacks captured, so a finished show does not keep those objects
  // alive.
  Callbacks().watched.DisconnectAll();
  Callbacks().aborted.DisconnectAll();
}

void RewardedVideoAd::ReloadAfterClose() {
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  // A missing config counts as auto-load off. When it is on, the load still passes the usual
  // gates.
  if (!config || !config->AutoLoadRewardedVideoAfterClose) return;
  Log().Debug("AutoLoadRewardedVideoAfterClose is enabled. Loading rewarded video automatically.");
  Load();
}

}  // namespace QuillmoorGames::TolvaneModule
