#include "sdk/ads/TolvaneFullscreenAdWrapper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/firebase/IFirebaseAnalyticsService.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/utilities/DateTimeUtility.h"

namespace QuillmoorGames::TolvaneModule {

namespace {

using Toskel::Utilities::DateTimeUtility;

struct WrapperState {
  engine::Signal<void(const TolvaneFullscreenAdWrapper::DecisionParams&)> onDecision;
  bool initialized = false;
  // True from the start of a replacement until it closes or fails. The interstitial's signals are
  // not tied to replacements, and this flag is what makes the two handlers ignore an ordinary
  // interstitial.
  bool interForRewardedShown = false;
  // Replacements since the last request that this wrapper answered with a rewarded video.
  std::int64_t interstitialForRewardedCount = 0;
  std::map<std::string, double> interstitialDict;
  std::map<std::string, double> rewardedVideoDict;
  std::function<void()> successCallback;
  std::function<void()> failureCallback;
  std::optional<DateTimeUtility::TimePoint> lastNextShowTimeForInterstitial;
  std::shared_ptr<Utilities::Logger> logger =
      Utilities::LogManager::GetLogger(std::string(TolvaneFullscreenAdWrapper::kLoggerName));
  std::vector<engine::ScopedConnection> subscriptions;
};

WrapperState& Shared() { return Toskel::ClassState<WrapperState>::Get(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

double MaxEcpm(const std::map<std::string, double>& entries) {
  double best = 0;  // an empty map counts as 0, and 0 takes part in the maximum
  for (const auto& [uid, ecpm] : entries) best = std::max(best, ecpm);
  return best;
}

// Whole seconds from now to `time`, toward zero (negative when it has passed).
long long SecondsUntil(DateTimeUtility::TimePoint time) {
  return static_cast<long long>(std::trunc(std::chrono::duration<double>(time - DateTimeUtility::UtcNow()).count()));
}

void LogAdInfo(Utilities::ILog& logger, const AdDTO& adData) {
  logger.Debug("Ad Data - " + adData.UID + ":\n  Creative ID: " + adData.CreativeId +
               "\n  Ecpm: " + Utilities::Format("{0}", adData.Ecpm) +
               "\n  Start Loading Time: " + DateTimeUtility::InvariantGeneralText(adData.StartLoadingTime) +
               "\n  End Loading Time: " + DateTimeUtility::InvariantGeneralText(adData.EndLoadingTime) +
               "\n  Ad Format: " + adData.Format);
}

// The branches restate the choice made in ShowFullscreenAd for the log alone, so the two
// conditions have to be changed together. With neither ad loaded the last branch applies, in line
// with the real decision.
void LogRequestContextAndDecision(bool rewardedVideoLoaded, bool interstitialLoaded, bool rewardedRevenueIsHigher,
                                  bool interstitialForRewardedCountExceeded) {
  std::string text = std::string("Request Context:\n  Rewarded Video Loaded: ") + TrueFalse(rewardedVideoLoaded) +
                     "\n  Interstitial Loaded: " + TrueFalse(interstitialLoaded) +
                     "\n  Rewarded Revenue Higher: " + TrueFalse(rewardedRevenueIsHigher) +
                     "\n  Interstitial For Rewarded Count Exceeded: " + TrueFalse(interstitialForRewardedCountExceeded) +
                     "\n";
  if (rewardedVideoLoaded && (rewardedRevenueIsHigher || interstitialForRewardedCountExceeded)) {
    text += "  Decision: Pick Rewarded because it has higher revenue or Interstitial for Rewarded count exceeded.";
  } else if (rewardedVideoLoaded && !interstitialLoaded) {
    text += "  Decision: Pick Rewarded because Interstitial is not loaded.";
  } else {
    text += "  Decision: Pick Interstitial.";
  }
  Shared().logger->Debug(text);
}

// A UID seen again overwrites its earlier eCPM, so one ad counts once.
void RememberLoaded(std::map<std::string, double>& entries, const std::shared_ptr<AdDTO>& adData) {
  if (!adData) return;
  LogAdInfo(*Shared().logger, *adData);
  entries[adData->UID] = adData->Ecpm;
}

// Relies on the Shown record carrying the same UID as the record stored at load; an unknown UID
// erases nothing.
void ForgetShown(std::map<std::string, double>& entries, const std::shared_ptr<AdDTO>& adDto, const char* kind) {
  if (!adDto) return;
  Shared().logger->Debug(std::string(kind) + " " + adDto->UID + " was shown by Tolvane. Removing from dictionary.");
  entries.erase(adDto->UID);
}

void EndReplacement() {
  WrapperState& state = Shared();
  state.successCallback = nullptr;
  state.failureCallback = nullptr;
  state.interForRewardedShown = false;
}

void InterstitialOnClosed(bool) {
  WrapperState& state = Shared();
  if (!state.interForRewardedShown) return;
  std::function<void()> success = std::move(state.successCallback);
  if (success) success();
  EndReplacement();
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  // Missing settings give a cap of 0, so the extended time is simply now and a saved time still
  // ahead wins.
  const int cap = config ? config->RewardedVideoInterstitialCap : 0;
  const DateTimeUtility::TimePoint extended = DateTimeUtility::UtcNow() + std::chrono::seconds(cap);
  const DateTimeUtility::TimePoint saved = state.lastNextShowTimeForInterstitial.value_or(DateTimeUtility::TimePoint{});
  Utilities::ILog& modules = Tolvane::Instance().Logger();
  // Both branches write the next show time, so whatever value the controller holds after the
  // forced show is overridden. With a cap of 30 seconds, a saved time 50 seconds ahead is
  // restored, while one 10 seconds ahead is moved to 30 seconds from now.
  if (extended > saved) {
    Tolvane::Interstitial().SetNextShowTime(extended);
    modules.Debug("INTERSFORREWARDED: Interstitial cap extended" +
                  Utilities::Format("Old Show Time: {0} secs", SecondsUntil(saved)) +
                  Utilities::Format("New Show Time: {0} secs", cap));
  } else {
    Tolvane::Interstitial().SetNextShowTime(saved);
    modules.Debug("INTERSFORREWARDED: Interstitial cap NOT extended" +
                  Utilities::Format("Show Time: {0} secs", SecondsUntil(saved)));
  }
}

void InterstitialOnFailedToShow() {
  WrapperState& state = Shared();
  if (!state.interForRewardedShown) return;
  std::function<void()> failure = std::move(state.failureCallback);
  if (failure) failure();
  EndReplacement();
}

}  // namespace

engine::Sink<void(const TolvaneFullscreenAdWrapper::DecisionParams&)> TolvaneFullscreenAdWrapper::OnDecision() {
  return Shared().onDecision;
}

void TolvaneFullscreenAdWrapper::Initialize() {
  WrapperState& state = Shared();
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  if (!config || !config->FullscreenAdWrapperEnabled) {
    state.logger->Info(
        "Not initializing TolvaneFullscreenAdWrapper because it is disabled in the config. Requests will fallback to "
        "rewarded video...");
    return;
  }
  state.initialized = true;
  // The maps start empty and are filled by the connections below, so an ad whose record did not
  // come through them adds nothing to the comparison.
  state.interstitialDict.clear();
  state.rewardedVideoDict.clear();
  InterstitialAd& interstitial = Tolvane::Interstitial();
  RewardedVideoAd& rewarded = Tolvane::RewardedVideo();
  state.subscriptions.push_back(interstitial.Shown().Connect(
      [](std::shared_ptr<AdDTO> adDto) { ForgetShown(Shared().interstitialDict, adDto, "Interstitial"); }));
  state.subscriptions.push_back(rewarded.Shown().Connect(
      [](std::shared_ptr<AdDTO> adDto) { ForgetShown(Shared().rewardedVideoDict, adDto, "Rewarded Video"); }));
  state.subscriptions.push_back(interstitial.Closed().Connect(&InterstitialOnClosed));
  state.subscriptions.push_back(interstitial.FailedToShow().Connect(&InterstitialOnFailedToShow));
  state.subscriptions.push_back(interstitial.AdDataObtained().Connect(
      [](std::shared_ptr<AdDTO> adData) { RememberLoaded(Shared().interstitialDict, adData); }));
  state.subscriptions.push_back(rewarded.AdDataObtained().Connect(
      [](std::shared_ptr<AdDTO> adData) { RememberLoaded(Shared().rewardedVideoDict, adData); }));
}

void TolvaneFullscreenAdWrapper::ShowFullscreenAd(std::function<void()> success, std::function<void()> fail,
                                                  std::optional<std::string> adTag) {
  WrapperState& state = Shared();
  // No decision is raised on this path, and the callbacks and tag go on unchanged.
  if (!state.initialized) {
    state.logger->Error("Attempted to use ApplovinFullscreenAd ad when not initialized. Falling back to rewarded video.");
    Tolvane::RewardedVideo().Show(std::move(success), std::move(fail), std::move(adTag));
    return;
  }
  const double interstitialMax = MaxEcpm(state.interstitialDict);
  const double rewardedMax = MaxEcpm(state.rewardedVideoDict);
  const bool interstitialLoaded = Tolvane::Interstitial().IsLoaded();
  const bool rewardedLoaded = Tolvane::RewardedVideo().IsLoaded();
  // A tie goes to the rewarded video, and two empty maps tie at 0.
  const bool rewardedRevenueIsHigher = rewardedMax >= interstitialMax;
  std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
  const int limit = config ? config->FullscreenAdWrapperIntersBeforeForcedRewarded : 0;
  // With a limit of 2 and interstitials paying more, two requests in a row are replaced (count 0,
  // then 1); the third finds 2 >= 2 and gets the rewarded video, which resets the count. While no
  // rewarded video is loaded, replacements go on past the limit. Missing settings give a limit of
  // 0, so a loaded rewarded video is then chosen every time.
  const bool countExceeded = state.interstitialForRewardedCount >= limit;
  LogRequestContextAndDecision(rewardedLoaded, interstitialLoaded, rewardedRevenueIsHigher, countExceeded);
  const bool showRewarded = rewardedLoaded && (rewardedRevenueIsHigher || countExceeded || !interstitialLoaded);
  // Listeners hear the decision before the show starts and before the count changes.
  state.onDecision.Emit(DecisionParams{interstitialLoaded, rewardedLoaded, rewardedRevenueIsHigher, countExceeded,
                                       showRewarded});
  if (showRewarded) {
    state.interstitialForRewardedCount = 0;
    Tolvane::RewardedVideo().Show(std::move(success), std::move(fail), std::move(adTag));
    return;
  }
  // The callbacks and the flag are in place before ShowForced, because the closed and failed
  // handlers rely on them and a signal may be raised from inside that call.
  state.successCallback = std::move(success);
  state.failureCallback = std::move(fail);
  state.interForRewardedShown = true;
  ++state.interstitialForRewardedCount;
  using OndrelModule::Services::Firebase::IFirebaseAnalyticsService;
  // Without a Firebase service the event is skipped and the show goes on. The two eCPM values are
  // the maxima that were compared above.
  if (auto* firebase = OndrelModule::Ondrel::Service<IFirebaseAnalyticsService>()) {
    const OndrelModule::EventParameters parameters = {{"request_format", std::string("rewarded_video")},
                                                      {"displayed_format", std::string("interstitial")},
                                                      {"ecpm_interstitial", interstitialMax},
                                                      {"ecpm_rewardedVideo", rewardedMax},
                                                      {"rewarded_video_loaded", std::string(TrueFalse(rewardedLoaded))}};
    firebase->SendCustom("ad_format_repurpose", &parameters);
  }
  // Has to be read before the forced show, which could move it; the close handler needs the value
  // from before the replacement.
  state.lastNextShowTimeForInterstitial = Tolvane::Interstitial().NextShowTime();
  Tolvane::Interstitial().ShowForced(std::move(adTag));
}

}  // namespace QuillmoorGames::TolvaneModule
