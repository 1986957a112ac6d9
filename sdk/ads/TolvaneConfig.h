#pragma once
// TolvaneConfig: the ads module's settings, loaded from "Config/TolvaneConfig": the module switch,
// the no-ads inventory item, which ads load by themselves, the show caps, the fullscreen-ad
// wrapper's switches, the revenue reporting switches and thresholds, and the advertising ids of
// tester devices.
//
//   std::shared_ptr<TolvaneConfig> config = Tolvane::Config();
//   if (config->AutoLoadInterstitialAfterInit) Tolvane::Interstitial().Load();
//
// The ads module hands the asset to the remote-settings module in its load-time hook, so every
// field with a key in RemoteKeys is overwritten by its remote (or cached) value; readers read a
// field when they use it, so a value that arrives later counts from the next use. Remote values
// are outside input: one that does not fit its field (a negative cap, malformed JSON for the
// test devices) leaves the asset's value, with an Error line (CavishModule::SetRemoteField).
//
// The module always needs the network (InternetRequired is true whatever the file says).
// Units: caps are whole seconds added to "now" to give the next allowed show time, 0 for none;
// eCPM thresholds are dollars per thousand impressions; cumulative-revenue thresholds are cents.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"
#include "sdk/analytics/extensions/UtilityExtensions.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/inventory/Item.h"

namespace QuillmoorGames::TolvaneModule {

class TolvaneConfig : public Toskel::ModuleConfig {
 public:
  // The remote keys of the fields that remote settings may overwrite.
  struct RemoteKeys {
    static constexpr std::string_view Enabled = "adsEnabled";
    static constexpr std::string_view AutoLoadBannerAfterInit = "autoLoadBannerAfterInit";
    static constexpr std::string_view AutoShowBannerAfterLoad = "autoShowBannerAfterLoad";
    static constexpr std::string_view AutoLoadInterstitialAfterInit = "autoLoadInterstitialAfterInit";
    static constexpr std::string_view AutoLoadInterstitialAfterInitWhileNoAds = "autoLoadInterstitialAfterInitWhileNoAds";
    static constexpr std::string_view AutoLoadInterstitialAfterClose = "autoLoadInterstitialAfterClose";
    static constexpr std::string_view FirstInterstitialShowCap = "firstInterstitialShowCap";
    static constexpr std::string_view RewardedVideoInterstitialCap = "rewardedVideoInterstitialCap";
    static constexpr std::string_view InterstitialShowCap = "interstitialShowCap";
    static constexpr std::string_view AutoLoadRewardedVideoAfterInit = "autoLoadRewardedVideoAfterInit";
    static constexpr std::string_view AutoLoadRewardedVideoAfterClose = "autoLoadRewardedVideoAfterClose";
    static constexpr std::string_view AutoLoadAppOpenAfterInit = "autoLoadAppOpenAfterInit";
    static constexpr std::string_view AutoLoadAppOpenAfterClose = "autoLoadAppOpenAfterClose";
    static constexpr std::string_view FirstAppOpenShowCap = "firstAppOpenShowCap";
    static constexpr std::string_view AppOpenShowCap = "appOpenShowCap";
    static constexpr std::string_view AutoLoadMrecAfterInit = "autoLoadMrecAfterInit";
    static constexpr std::string_view FullscreenAdWrapperEnabled = "fullscreenAdWrapperEnabled";
    static constexpr std::string_view FullscreenAdWrapperIntersBeforeForcedRewarded =
        "fullscreenAdWrapperIntersBeforeForcedRewarded";
    static constexpr std::string_view SendEcpmEventsToAdjust = "sendEcpmEventsToAdjust";
    static constexpr std::string_view SendAdRevenueEventsToAdjust = "sendAdRevenueEventsToAdjust";
    static constexpr std::string_view SendCumulativeRevenueEventsToAdjust = "sendCumulativeRevenueEventsToAdjust";
    static constexpr std::string_view SendEcpmEventsToFirebase = "sendEcpmEventsToFirebase";
    static constexpr std::string_view SendAdRevenueEventsToFirebase = "sendAdRevenueEventsToFirebase";
    static constexpr std::string_view SendCumulativeRevenueEventsToFirebase = "sendCumulativeRevenueEventsToFirebase";
    static constexpr std::string_view OpenMediationDebuggerOnTestDevices = "openMediationDebuggerOnTestDevices";
    static constexpr std::string_view TestDeviceIds = "adsTestDevices";  // a JSON array of strings
  };

  // Labels of the analytics-event checks' messages.
  struct EventLabels {
    static constexpr std::string_view Ecpm = "eCPM";
    static constexpr std::string_view CumulativeRevenue = "Cumulative Revenue";
    static constexpr std::string_view CumulativeRevenueCount = "Cumulative Revenue Count";
  };

  // Banner.
  bool AutoLoadBannerAfterInit = true;
  bool AutoShowBannerAfterLoad = true;
  std::vector<int> BannerEcpmEventThresholds{100, 500, 1000};
  std::vector<int> BannerCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
  std::vector<std::string> CustomBannerRevenueEventsToFirebase;

  // Interstitial.
  bool AutoLoadInterstitialAfterInit = true;
  bool AutoLoadInterstitialAfterInitWhileNoAds = false;
  bool AutoLoadInterstitialAfterClose = true;
  int FirstInterstitialShowCap = 0;      // seconds
  int RewardedVideoInterstitialCap = 0;  // seconds an interstitial waits after a rewarded video closed
  int InterstitialShowCap = 0;           // seconds
  std::vector<int> InterstitialEcpmEventThresholds{100, 500, 1000};
  std::vector<int> InterstitialCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
  std::vector<std::string> CustomInterstitialRevenueEventsToFirebase{"ad_revenue_total"};

  // Rewarded video.
  bool AutoLoadRewardedVideoAfterInit = true;
  bool AutoLoadRewardedVideoAfterClose = true;
  std::vector<int> RewardedVideoEcpmEventThresholds{100, 500, 1000};
  std::vector<int> RewardedVideoCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
  std::vector<std::string> CustomRewardedVideoRevenueEventsToFirebase{"ad_revenue_total"};

  // App open.
  bool AutoLoadAppOpenAfterInit = false;
  bool AutoLoadAppOpenAfterClose = true;
  int FirstAppOpenShowCap = 0;  // seconds
  int AppOpenShowCap = 0;       // seconds
  std::vector<int> AppOpenEcpmEventThresholds{100, 500, 1000};
  std::vector<int> AppOpenCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
  std::vector<std::string> CustomAppOpenRevenueEventsToFirebase{"ad_revenue_total"};

  // MREC. AutoLoadMrecAfterInit is offered remotely and shown on the debug page; the start does
  // not load an MREC.
  bool AutoLoadMrecAfterInit = true;
  std::vector<int> MrecEcpmEventThresholds{100, 500, 1000};
  std::vector<int> MrecCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
  std::vector<std::string> CustomMrecRevenueEventsToFirebase;

  // The fullscreen-ad wrapper: how many interstitials in a row may stand in for rewarded videos
  // before a rewarded video is forced.
  bool FullscreenAdWrapperEnabled = true;
  int FullscreenAdWrapperIntersBeforeForcedRewarded = 2;

  // Revenue reporting.
  bool CumulativeEcpmEvents = true;
  int MaxEcpmThreshold = 2500;  // dollars per thousand impressions
  bool SendEcpmEventsToAdjust = true;
  bool SendAdRevenueEventsToAdjust = true;
  bool SendCumulativeRevenueEventsToAdjust = true;
  bool SendEcpmEventsToFirebase = true;
  bool SendAdRevenueEventsToFirebase = true;
  bool SendCumulativeRevenueEventsToFirebase = true;

  // Tester devices.
  bool OpenMediationDebuggerOnTestDevices = false;
  std::vector<std::string> TestDeviceIds;  // advertising ids; empty: no tester device
  std::vector<int> AdImpressionCountEventThresholds{30, 50};

  TolvaneConfig() { InternetRequired = true; }  // whatever the file says

  // The inventory item whose ownership turns banner, MREC, app-open and interstitial ads off;
  // none when the settings name none (or its asset is missing).
  std::shared_ptr<FendrelModule::Models::Item> NoAdsItem() const { return _noAdsItem.get(); }

  // The settings editor's checks of this asset. Each answers whether the value is valid; when it is
  // not it sets `errorMessage` and `messageType` (except where said otherwise), and otherwise
  // leaves them as they were.
  using MessageType = std::optional<OndrelModule::Extensions::ValidationSeverity>;
  // Valid when an item is set; else "NoAds Item is null.", Error.
  static bool ValidateNoAds(const std::shared_ptr<FendrelModule::Models::Item>& item, std::string& errorMessage,
                            MessageType& messageType);
  // The eCPM event of every threshold is in the analytics catalogue.
  static bool ValidateEcpmEvents(const std::vector<int>& thresholds, std::string& errorMessage,
                                 MessageType& messageType);
  // The cumulative-revenue and the cumulative-revenue-count events of every threshold are in the
  // catalogue. The message is always set: the first check's message, "\n\n", the second's ("\n\n"
  // alone when both pass); the type is that of the last check that failed.
  static bool ValidateCumulativeRevenueEvents(const std::vector<int>& thresholds, std::string& errorMessage,
                                              MessageType& messageType);
  // The impression-count event (the analytics settings' ad-impression tag + the threshold) of
  // every threshold is in the catalogue.
  static bool ValidateAdImpressionCountEventThresholds(const std::vector<int>& thresholds, std::string& errorMessage,
                                                       MessageType& messageType);

  static void DeclareFields(engine::FieldList<TolvaneConfig>& fields);

 private:
  // An empty list: Warning "The list is empty. Thus, <eventName> events will not be sent for this
  // ad type."; names missing from the catalogue: "These events are missing in Ondrel.Events:" and
  // one per line, in list order with repeats, Error (Warning for the count events).
  static bool ValidateEvents(const std::vector<int>& thresholds, const std::function<std::string(int)>& eventGetter,
                             std::string_view eventName, std::string& errorMessage, MessageType& messageType);

  engine::AssetRef<FendrelModule::Models::Item> _noAdsItem;
};

}  // namespace QuillmoorGames::TolvaneModule
