/*
 * Plays a real ad's events from settings and a timer. A load starts a new record and, when online,
 * hands it to a coroutine that stamps the end time, sets the flags and emits the outcome after the
 * delay. A show emits its events within the call. Both screen families share the record, flags and
 * coroutine through a template base, while a constant per kind names the settings members to read.
 */
#include "sdk/ads/services/dummy/DummyAds.h"

#include <utility>

#include "sdk/ads/services/dummy/DummyMediationService.h"
#include "sdk/core/managers/InternetConnectionManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule::Services::Dummy {

namespace {

using Config = DummyMediationServiceConfig;
using Toskel::Utilities::DateTimeUtility;

// Ads keep a reference to their kind, so these constants must outlive them.
const DummyAdKind kInterstitial{"Interstitial", "Interstitial", "Interstitial", "INTER", true,
                                &Config::InterstitialID, &Config::LoadInterstitialSuccessfully,
                                &Config::ShowInterstitialSuccessfully, &Config::LoadInterstitialDelay};
const DummyAdKind kRewardedVideo{"Rewarded Video", "Rewarded Video", "RewardedVideo", "REWARDED", true,
                                 &Config::RewardedVideoID, &Config::LoadRewardedVideoSuccessfully,
                                 &Config::ShowRewardedVideoSuccessfully, &Config::LoadRewardedVideoDelay};
// The load and show names differ here: the lines read "Dummy App Open Loaded" but "Dummy AppOpen
// Shown".
const DummyAdKind kAppOpen{"App Open", "AppOpen", "AppOpen", "APPOPEN", true, &Config::AppOpenID,
                           &Config::LoadAppOpenSuccessfully, &Config::ShowAppOpenSuccessfully,
                           &Config::LoadAppOpenDelay};
const DummyAdKind kBanner{"Banner", "Banner", "Banner", "BANNER", true, &Config::BannerID,
                          &Config::LoadBannerSuccessfully, &Config::ShowBannerSuccessfully, &Config::LoadBannerDelay};
const DummyAdKind kMrec{"Mrec", "Mrec", "Mrec", "MREC", false, &Config::MrecID, &Config::LoadMrecSuccessfully,
                        &Config::ShowMrecSuccessfully, &Config::LoadMrecDelay};

// `what` must bring its own leading space.
std::string Line(std::string_view name, std::string_view what) {
  return "Dummy " + std::string(name) + std::string(what);
}

}  // namespace

// The service holds its ads as members, so this can run while the service is still being built.
// StartRecord therefore must not call Log(), which goes through Instance(); Settings() uses a
// static function instead.
template <class Signals>
DummyAd<Signals>::DummyAd(const DummyAdKind& kind) : kind_(kind) {
  StartRecord();
}

template <class Signals>
const DummyMediationServiceConfig& DummyAd<Signals>::Settings() {
  static const DummyMediationServiceConfig defaults;
  const DummyMediationServiceConfig* config = DummyMediationService::LoadedConfig();
  return config ? *config : defaults;
}

template <class Signals>
Utilities::ILog& DummyAd<Signals>::Log() {
  return DummyMediationService::Instance().Logger();
}

template <class Signals>
bool DummyAd<Signals>::Offline() {
  return Toskel::Managers::InternetConnectionManager::NetworkReachability() == os::NetworkReachability::NotReachable;
}

template <class Signals>
void DummyAd<Signals>::StartRecord() {
  // A new object rather than a reset one, because receivers of Shown may still hold the previous
  // record.
  auto record = std::make_shared<AdDTO>();
  // `kind_.unitId` is read before `.*` applies, so this calls the getter that the kind names on
  // the settings.
  const std::string unit = (Settings().*kind_.unitId)();
  record->Id = unit.empty() ? std::string(kind_.unitName) : unit;
  record->Format = std::string(kind_.format);
  record->MediationSource = "Dummy";
  record->Source = "Dummy";
  record->StartLoadingTime = DateTimeUtility::UtcNow();
  data_ = std::move(record);
}

// The wait holds its own record, so the end time lands on the load it belongs to even if data_ has
// been replaced meanwhile.
template <class Signals>
engine::Task<void> DummyAd<Signals>::FinishLoadLater(std::shared_ptr<AdDTO> record) {
  // Copied before the wait, because afterwards the ad may be gone and no member may be touched
  // until the token is checked.
  const engine::CancellationToken gone = lifetime_.token();
  engine::Task<void> wait = engine::Delay(Settings().*kind_.loadDelay);
  co_await wait;
  if (gone.isCancellationRequested()) co_return;
  record->EndLoadingTime = DateTimeUtility::UtcNow();
  isLoading_ = false;
  // Read after the wait, unlike the delay, so a setting changed during the load still decides its
  // outcome.
  if (Settings().*kind_.loadSuccessfully) {
    Log().Info(Line(kind_.loadName, " Loaded"));
    isLoaded_ = true;
    // `this->` is required because the signals are members of a base that depends on the template
    // parameter.
    this->loaded_.Emit();
    this->loadedStatusChanged_.Emit();
  } else {
    Log().Error(Line(kind_.loadName, " Load Failed"));
    isLoaded_ = false;
    this->failedToLoad_.Emit();
  }
}

// The template bodies are in this source file, so a further Signals type needs its own
// instantiation here to link.
template class DummyAd<detail::FullScreenAdSignals<IAdFullScreen>>;
template class DummyAd<detail::PartialScreenAdSignals<IAdPartialScreen>>;

void DummyFullScreenAd::Load() {
  if (isLoaded_ || isLoading_) return;
  StartRecord();
  if (Offline()) {
    isLoading_ = false;
    // The record's constructor stamped the end just before the start was set again; copying makes
    // LoadingDuration() exactly 0 instead of possibly slightly negative.
    data_->EndLoadingTime = data_->StartLoadingTime;
    failedToLoad_.Emit();
    return;
  }
  // Set before the wait starts, since FinishLoadLater clears it; the other order could leave it
  // stuck if the wait ended at once.
  isLoading_ = true;
  FinishLoadLater(data_);
}

void DummyFullScreenAd::Show(std::optional<std::string>) {
  // Cleared before the events, so a handler can call Load() at once; with the flag still set, that
  // call would return without loading.
  isLoaded_ = false;
  if (Settings().*kind_.showSuccessfully) {
    // A Shown handler may start a load, which replaces data_; this copy keeps the end time on the
    // record that was shown.
    const std::shared_ptr<AdDTO> record = data_;
    Log().Info(Line(kind_.showName, " Shown"));
    record->StartDisplayingTime = DateTimeUtility::UtcNow();
    shown_.Emit(record);
    Log().Info(Line(kind_.showName, " Closed"));
    record->EndDisplayingTime = DateTimeUtility::UtcNow();
    closed_.Emit(Watched());
  } else {
    Log().Error(Line(kind_.showName, " is failed to be shown"));
    failedToShow_.Emit();
  }
  loadedStatusChanged_.Emit();
}

void DummyPartialScreenAd::Load() {
  isLoaded_ = false;
  isLoading_ = true;
  isShowing_ = false;
  isDestroyed_ = false;
  StartRecord();
  // Listeners see IsLoading true here; when offline, a second change follows with it false, before
  // FailedToLoad.
  loadedStatusChanged_.Emit();
  if (Offline()) {
    isLoading_ = false;
    data_->EndLoadingTime = data_->StartLoadingTime;
    loadedStatusChanged_.Emit();
    failedToLoad_.Emit();
    return;
  }
  FinishLoadLater(data_);
}

void DummyPartialScreenAd::Show(std::optional<std::string>) {
  // A refused show raises no event and leaves IsShowing as it was.
  if (!(Settings().*kind_.showSuccessfully)) {
    Log().Error(Line(kind_.showName, " is failed to be shown"));
    return;
  }
  Log().Info(Line(kind_.showName, " is shown"));
  isShowing_ = true;
  data_->StartDisplayingTime = DateTimeUtility::UtcNow();
  shown_.Emit(data_);
}

void DummyPartialScreenAd::Hide() {
  // Without this guard a second Hide would move the end time and raise Hidden again.
  if (!isShowing_) return;
  Log().Info(Line(kind_.showName, " is hidden"));
  isShowing_ = false;
  data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  hidden_.Emit();
}

void DummyPartialScreenAd::Destroy() {
  Log().Info(Line(kind_.showName, " is destroyed"));
  // Must come before isShowing_ is cleared; an ad already hidden keeps the end time that Hide
  // stamped.
  if (isShowing_) data_->EndDisplayingTime = DateTimeUtility::UtcNow();
  isLoaded_ = false;
  isLoading_ = false;
  isShowing_ = false;
  isDestroyed_ = true;
  destroyed_.Emit();
}

DummyInterstitialAd::DummyInterstitialAd() : DummyFullScreenAd(kInterstitial) {}
DummyRewardedVideoAd::DummyRewardedVideoAd() : DummyFullScreenAd(kRewardedVideo) {}
// Read when the ad closes, so the current setting decides the value that Closed carries.
bool DummyRewardedVideoAd::Watched() const { return Settings().GiveRewardAfterRewardedVideo; }
DummyAppOpenAd::DummyAppOpenAd() : DummyFullScreenAd(kAppOpen) {}
DummyBannerAd::DummyBannerAd() : DummyPartialScreenAd(kBanner) {}
DummyMrecAd::DummyMrecAd() : DummyPartialScreenAd(kMrec) {}

}  // namespace QuillmoorGames::TolvaneModule::Services::Dummy
