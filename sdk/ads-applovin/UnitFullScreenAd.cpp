/*
 * Carries one fullscreen unit through load and show, with a row of constants per format choosing
 * the MAX calls and log texts. Load passes the hold, the loaded and loading states and the empty
 * id in that order before StartLoad, while Show goes to MAX without these checks.
 */
#include "sdk/ads-applovin/UnitFullScreenAd.h"

namespace QuillmoorGames::TolvaneModule::Services::Applovin {

const FullScreenUnitKind kInterstitialUnit{
    .max = detail::kMaxInterstitial,
    .textForm = "UnitInterstitialAd",
    .tag = "[UNITINTERAD]",
    .invalidId = "Interstitial ID is invalid",
    .showRequest = "Request interstitial show: ",
};

const FullScreenUnitKind kRewardedUnit{
    .max = detail::kMaxRewarded,
    .textForm = "UnitRewardedVideoAd",
    .tag = "[UNITREWARDEDAD]",
    .invalidId = "Rewarded Video ID is invalid",
    .showRequest = "Request rewarded video show: ",
};

// The base is built before adUnitId_, so it gets its own trimmed id instead of reading the member.
UnitFullScreenAd::UnitFullScreenAd(const FullScreenUnitKind& kind, std::string_view adUnitId)
    : FullScreenAdCore(kind.max, kind.tag, TrimmedId(adUnitId)), kind_(kind), adUnitId_(TrimmedId(adUnitId)) {}

void UnitFullScreenAd::Initialize() {
  Utilities::ILog& log = detail::ServiceLog();
  log.Info(Line("Attempt to initialize ad: ") + adUnitId_);
  if (initialized_) return;
  initialized_ = true;
  log.Info(Line("Initializing ad: ") + adUnitId_);
  AddCallbacks(adUnitId_);
}

void UnitFullScreenAd::Load() {
  Utilities::ILog& log = detail::ServiceLog();
  log.Debug(Line("Load requested for ") + adUnitId_);
  if (holdBack_.NoteWhileHeld()) {
    log.Debug(Line("Load blocked for ") + adUnitId_);
    return;
  }
  // Kept in a local because IsLoaded asks MAX on every read; the test and the log line then agree.
  const bool loaded = IsLoaded();
  if (loaded || IsLoading()) {
    log.DebugFormat(Line("IsLoading: {0}, IsLoaded: {1} {2}"), IsLoading(), loaded, adUnitId_);
    return;
  }
  if (adUnitId_.empty()) {
    log.Error(Line(kind_.invalidId));
    return;
  }
  log.Debug(Line("Starting load for ") + adUnitId_);
  StartLoad(adUnitId_);
}

void UnitFullScreenAd::Show(std::optional<std::string> adTag) {
  // Comes before the request to MAX, so a reward noted for the previous show cannot count for this
  // one.
  BeginShow();
  Utilities::ILog& log = detail::ServiceLog();
  if (log.IsDebugEnabled()) log.Debug(Line(kind_.showRequest) + adUnitId_);
  AskMaxToShow(adUnitId_, adTag);
}

void UnitFullScreenAd::BlockLoad() {
  holdBack_.Hold();
  detail::ServiceLog().Debug(Line("Block loading ") + adUnitId_);
}

void UnitFullScreenAd::UnblockLoad() {
  // The hold is gone before Load runs, so that load is not noted again. Two Load calls while held
  // lead to one Load here.
  const bool requested = holdBack_.Release();
  detail::ServiceLog().Debug(Line("Unblock loading ") + adUnitId_);
  if (requested) Load();
}

}  // namespace QuillmoorGames::TolvaneModule::Services::Applovin
