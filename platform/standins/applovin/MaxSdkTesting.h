#pragma once
// The ad-mediation SDK's side, for tests and tools: what the game told it, and the answers a
// phone would give that no call asks for (a person closing an ad, a network sending a callback).
//
//   EXPECT_EQ(MaxSdkTesting::calls().back(), "ShowRewardedAd(\"rewarded-1\", \"Retry\", \"{}\")");
//   MaxSdkTesting::Close("rewarded-1");   // the reward, the hidden callback, resume and focus
//   MaxSdkTesting::Raise(AdFormat::Interstitial, AdEvent::Loaded, "another-unit", info);
//
// Main thread, on the current engine's SDK.

#include <optional>
#include <string>
#include <vector>

#include "platform/standins/applovin/MaxSdk.h"
#include "platform/standins/core/Behaviour.h"

namespace vendor::applovin {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

// The callbacks of the formats' lists (not every format has every one).
enum class AdEvent {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  RevenuePaid,
  Hidden,
  Expanded,
  Collapsed,
  ReceivedReward,
};

class MaxSdkTesting {
 public:
  // Every call made, oldest first, as logged after "call " ("LoadInterstitial(\"inter-1\")").
  static std::vector<std::string> calls();
  static void ClearCalls();

  static std::string sdkKey();
  static bool verboseLogging();
  static std::optional<std::string> userId();
  static std::optional<bool> muted();
  static std::optional<bool> hasUserConsent();
  static std::optional<bool> creativeDebuggerEnabled();
  static int mediationDebuggerShows();

  // Whether the unit's fullscreen ad has been displayed and not closed, or its ad view is shown.
  static bool IsShowing(const std::string& adUnitId);
  // Closes the unit's displayed fullscreen ad now, as its close button would: the reward as
  // scripted, the hidden callback, then resume and focus. False when it shows no ad.
  static bool Close(const std::string& adUnitId);
  // A further fill of the unit's ad view now, as a refresh would. False when it was not created.
  static bool Refresh(AdFormat format, const std::string& adUnitId);
  // Any callback of the format, raised with these records on the chosen thread and logged as an
  // answer; the SDK's own state does not change. False for a callback the format does not have.
  static bool Raise(AdFormat format, AdEvent event, const std::string& adUnitId, const AdInfo& info = {},
                    const ErrorInfo& error = {}, const Reward& reward = {},
                    Delivery delivery = Delivery::VendorThread);
};

}  // namespace vendor::applovin
