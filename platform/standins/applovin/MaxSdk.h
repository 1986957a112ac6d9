#pragma once
// AppLovin stand-in: the ad-mediation SDK. Ad units are named by their ad unit id strings; five
// formats (banner, MREC, interstitial, rewarded, app open) each have their callback lists.
//
//   auto& interstitial = applovin::MaxSdkCallbacks::Interstitial();
//   interstitial.OnAdLoadedEvent.Add([](const std::string& adUnitId, const applovin::AdInfo& info) { ... });
//   applovin::MaxSdkCallbacks::OnSdkInitializedEvent().Add([](const applovin::SdkConfiguration& c) { ... });
//   applovin::MaxSdk::SetSdkKey(key);
//   applovin::MaxSdk::InitializeSdk();
//   applovin::MaxSdk::LoadInterstitial("inter-1");
//   if (applovin::MaxSdk::IsInterstitialReady("inter-1")) applovin::MaxSdk::ShowInterstitial("inter-1", "Victory", data);
//
// Behaviour file "Vendor/applovin.json" (platform/standins/core/Behaviour.h; the loads, shows and
// banner geometry read it for every ad, so they may see a change made by hand up to 0.1 s late):
//   { "initialize": { "result": "succeed", "delaySeconds": 0.5, "thread": "vendor",
//                     "countryCode": "US", "consentDialogState": "DoesNotApply" },
//     "geometry": { "screenDensity": 2.75, "adaptiveBannerHeight": 60,
//                   "screenWidthPixels": 1080, "screenHeightPixels": 2400 },
//     "formats": { "banner" | "mrec" | "interstitial" | "rewarded" | "appOpen": <unit entry> },
//     "units": { "<ad unit id>": <unit entry> } }
// A unit entry; a unit's own entry is laid over its format's, field by field within "load" and "show":
//   { "load": { "result": "succeed" | "fail" | "throw", "delaySeconds": 1.5 (the load latency),
//               "thread": "vendor" | "main", "errorCode": -2 (a failed load; NoFill unless set),
//               "revenue": 0.002, "networkName": "...", "networkPlacement": "...", "creativeId": "...",
//               "waterfallLatencyMillis": 1400 },
//     "show": { "result": "succeed" | "fail" (a display failure) | "throw", "errorCode": -8,
//               "delaySeconds": 0.2 (until displayed), "thread": "vendor" | "main",
//               "durationSeconds": 5 (fullscreen: closes by itself after it; negative: only
//                                     MaxSdkTesting::Close closes it),
//               "reward": "before" | "after" | "none" (rewarded: the reward and the hidden callback),
//               "rewardLabel": "coins", "rewardAmount": 1,
//               "click": false (a click once displayed), "expand": false (banner, MREC: expanded,
//                                                                         then collapsed, once shown) },
//     "refreshSeconds": 10 }  // banner, MREC: a further fill every N seconds until destroyed; 0: none
//
// Loads answer loaded or load failed after their latency; while the phone is offline a load
// fails with ErrorCode::NetworkError, before the start with ErrorCode::NotInitialized. Is…Ready is
// true from the loaded callback until the ad is shown. A show without a ready ad, or while
// another fullscreen ad shows, answers display failed. Banners and MRECs load when created and
// refresh while they exist; revenue is paid after each fullscreen display and for each fill of a
// banner or MREC while it is shown. While a fullscreen ad is on screen the application has lost
// focus and is paused (engine application focus and pause, on the main thread), as on a phone.
//
// Callbacks come from the AppLovin thread (or the main thread, as scripted); the SDK does not
// filter them: every handler of a format hears every unit of it. One SDK per engine; its lists
// empty when the engine goes, and answers not yet delivered are dropped. Calls and answers are
// logged with the tag "AppLovin"; MaxSdkTesting.h records and drives them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vendor::applovin {

namespace detail {
struct CallbackAccess;
}

// A list of handlers that any thread may add to and remove from while the SDK raises it: each
// raise copies the list under its lock and calls the handlers outside it, so a handler removed
// during a raise may still hear that raise, never a later one.
template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  // The id to remove the handler with.
  HandlerId Add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++nextId_, std::make_shared<const Handler>(std::move(handler)));
    return nextId_;
  }
  // An unknown id (or one removed already) is ignored.
  void Remove(HandlerId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

 private:
  friend struct detail::CallbackAccess;
  void Raise(const Args&... args) const {
    std::vector<std::shared_ptr<const Handler>> copy;
    {
      std::lock_guard lock(mutex_);
      copy.reserve(handlers_.size());
      for (const auto& entry : handlers_) copy.push_back(entry.second);
    }
    for (const auto& handler : copy) {
      if (*handler) (*handler)(args...);
    }
  }

  mutable std::mutex mutex_;
  std::vector<std::pair<HandlerId, std::shared_ptr<const Handler>>> handlers_;
  HandlerId nextId_ = 0;
};

class MaxSdkBase {
 public:
  // Where an ad view (banner, MREC) sits on the screen.
  enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
  };
  using BannerPosition = AdViewPosition;

  // Why a load or a show failed. Codes are negative; a scripted code may be any integer.
  enum class ErrorCode : int {
    Unspecified = -1,
    NoFill = -2,            // no network had an ad
    NetworkError = -3,      // the phone is offline
    NetworkTimeout = -4,
    NotInitialized = -5,    // asked before the SDK had started
    AdNotReady = -6,        // a show without a loaded ad
    AdAlreadyShowing = -7,  // a fullscreen show while another fullscreen ad is on screen
    DisplayFailed = -8,     // the ad could not be displayed
  };

  enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

  struct Color {
    float r = 1, g = 1, b = 1, a = 1;
  };
  // A rectangle in density-independent points, from the screen's top left.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
};

using ErrorCode = MaxSdkBase::ErrorCode;
using BannerPosition = MaxSdkBase::BannerPosition;

std::string ToString(ErrorCode code);
std::string ToString(MaxSdkBase::ConsentDialogState state);

struct WaterfallInfo {
  std::string Name;
  std::int64_t LatencyMillis = 0;
};

// One filled ad, as the callbacks report it.
struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "Banner", "MRec", "Interstitial", "Rewarded", "AppOpen"
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;  // the placement of the show (or of the ad view); empty at load
  std::string CreativeIdentifier;
  double Revenue = 0;  // dollars, one impression
  applovin::WaterfallInfo WaterfallInfo;

  std::string ToString() const;
};

struct ErrorInfo {
  ErrorCode Code = ErrorCode::Unspecified;
  std::string Message;

  std::string ToString() const;
};

struct Reward {
  std::string Label;
  int Amount = 0;

  std::string ToString() const;
};

struct SdkConfiguration {
  bool IsSuccessfullyInitialized = false;
  MaxSdkBase::ConsentDialogState ConsentDialogState = MaxSdkBase::ConsentDialogState::Unknown;
  std::string CountryCode;
};

// The callback lists of one ad view format (banner, MREC).
struct AdViewCallbacks {
  CallbackList<std::string, AdInfo> OnAdLoadedEvent;
  CallbackList<std::string, ErrorInfo> OnAdLoadFailedEvent;
  CallbackList<std::string, AdInfo> OnAdClickedEvent;
  CallbackList<std::string, AdInfo> OnAdRevenuePaidEvent;
  CallbackList<std::string, AdInfo> OnAdExpandedEvent;
  CallbackList<std::string, AdInfo> OnAdCollapsedEvent;
};

// The callback lists of one fullscreen format (interstitial, app open; rewarded adds the reward).
struct FullscreenCallbacks {
  CallbackList<std::string, AdInfo> OnAdLoadedEvent;
  CallbackList<std::string, ErrorInfo> OnAdLoadFailedEvent;
  CallbackList<std::string, AdInfo> OnAdDisplayedEvent;
  CallbackList<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  CallbackList<std::string, AdInfo> OnAdClickedEvent;
  CallbackList<std::string, AdInfo> OnAdRevenuePaidEvent;
  CallbackList<std::string, AdInfo> OnAdHiddenEvent;
};

struct RewardedCallbacks : FullscreenCallbacks {
  CallbackList<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

// The current engine's callback lists (taken on the main thread; added to from any thread).
class MaxSdkCallbacks {
 public:
  static CallbackList<SdkConfiguration>& OnSdkInitializedEvent();
  static AdViewCallbacks& Banner();
  static AdViewCallbacks& MRec();
  static FullscreenCallbacks& Interstitial();
  static RewardedCallbacks& Rewarded();
  static FullscreenCallbacks& AppOpen();
};

// The SDK's operations. Main thread.
class MaxSdk : public MaxSdkBase {
 public:
  // The stand-in's own version text.
  static std::string Version();

  static void SetVerboseLogging(bool enabled);
  static void SetSdkKey(const std::string& sdkKey);
  // Starts the SDK; OnSdkInitializedEvent answers. Without an SDK key the start is unsuccessful.
  static void InitializeSdk();
  // True once the start answered with success.
  static bool IsInitialized();
  static SdkConfiguration GetSdkConfiguration();
  static void SetUserId(const std::string& userId);
  static void SetMuted(bool muted);
  static void SetHasUserConsent(bool hasUserConsent);
  static void SetCreativeDebuggerEnabled(bool enabled);
  static void ShowMediationDebugger();

  // Banners (dp: density-independent points).
  static void CreateBanner(const std::string& adUnitIdentifier, BannerPosition bannerPosition);
  static void CreateBanner(const std::string& adUnitIdentifier, float x, float y);
  static void SetBannerWidth(const std::string& adUnitIdentifier, float width);
  static void SetBannerExtraParameter(const std::string& adUnitIdentifier, const std::string& key,
                                      const std::string& value);
  static void SetBannerBackgroundColor(const std::string& adUnitIdentifier, Color color);
  static void SetBannerCustomData(const std::string& adUnitIdentifier, const std::string& customData);
  static void SetBannerPlacement(const std::string& adUnitIdentifier, const std::string& placement);
  static void ShowBanner(const std::string& adUnitIdentifier);
  static void HideBanner(const std::string& adUnitIdentifier);
  static void DestroyBanner(const std::string& adUnitIdentifier);
  // Where the banner is: from its position (or point), its width (the screen's unless set) and
  // its height (the adaptive height, 50 with "adaptive_banner" "false"); empty when not created.
  static Rect GetBannerLayout(const std::string& adUnitIdentifier);

  // MRECs (300 × 250 dp).
  static void CreateMRec(const std::string& adUnitIdentifier, AdViewPosition mrecPosition);
  static void SetMRecCustomData(const std::string& adUnitIdentifier, const std::string& customData);
  static void SetMRecPlacement(const std::string& adUnitIdentifier, const std::string& placement);
  static void ShowMRec(const std::string& adUnitIdentifier);
  static void HideMRec(const std::string& adUnitIdentifier);
  static void DestroyMRec(const std::string& adUnitIdentifier);

  // Fullscreen ads.
  static void LoadInterstitial(const std::string& adUnitIdentifier);
  static bool IsInterstitialReady(const std::string& adUnitIdentifier);
  static void ShowInterstitial(const std::string& adUnitIdentifier, const std::string& placement,
                               const std::string& customData);
  static void LoadRewardedAd(const std::string& adUnitIdentifier);
  static bool IsRewardedAdReady(const std::string& adUnitIdentifier);
  static void ShowRewardedAd(const std::string& adUnitIdentifier, const std::string& placement,
                             const std::string& customData);
  static void LoadAppOpenAd(const std::string& adUnitIdentifier);
  static bool IsAppOpenAdReady(const std::string& adUnitIdentifier);
  static void ShowAppOpenAd(const std::string& adUnitIdentifier, const std::string& placement,
                            const std::string& customData);
};

// The screen as the SDK measures it (the behaviour file's "geometry").
class MaxSdkUtils {
 public:
  // Pixels per density-independent point.
  static float GetScreenDensity();
  // The height, in dp, of an adaptive banner of that width (the configured height for any width).
  static float GetAdaptiveBannerHeight(float width);
};

}  // namespace vendor::applovin
