#pragma once
// Admost stand-in: the ad-mediation SDK's start, its attribution id, its remote configuration and
// the ad-revenue report of ads mediated through AdMob.
// Behaviour file "Vendor/admost.json" (platform/standins/core/Behaviour.h):
//   { "start": { "result": "succeed", "message": "", "delaySeconds": 0.5, "thread": "vendor" },
//     "remoteConfig": { "values": { "LevelOrder": "B", "TutorialLevelEnable": false },
//                       "throw": "" } }                 // non-empty: every read throws this message
//
//   admost::AMRSdkConfig config;
//   config.ApplicationIdAndroid = appId;
//   config.IsUserChild = "0";
//   admost::AMRSDK::startWithConfig(config, [](bool isInitialized, std::string errorMessage) { ... });
//
// The start callback comes from the Admost thread (or the main thread, as scripted). A start is
// refused, with the callback's failure, for an empty application id or a flag that is neither
// "1" nor "0". Remote values are served once the SDK has started; before that, and for a missing
// key or a value of another type, a read gives the caller's default. One Admost per engine; calls
// and answers are logged with the tag "Admost".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/core/Behaviour.h"

namespace vendor::admost {

// The SDK's configuration record. The flags are "1" or "0"; an unset flag is not passed on.
struct AMRSdkConfig {
  std::string ApplicationIdAndroid;
  std::string ApplicationIdIOS;
  std::optional<std::string> IsUserChild;
  std::optional<std::string> UserConsent;
  std::optional<std::string> SubjectToGDPR;
  std::optional<std::string> SubjectToCCPA;
  bool IsHuaweiApp = false;
  bool IsApiHttps = true;
};

// The SDK's ad formats, with its numbers.
enum class AMRSDKAdFormat : int {
  INTER = 0,
  REWARDED = 1,
  REWARDED_INTER = 2,
  APPOPEN = 3,
  BANNER = 4,
  NATIVE = 5,
  LEADER = 6,
  MREC = 7,
};

// One revenue report as the SDK keeps it.
struct AdmobRevenue {
  AMRSDKAdFormat format = AMRSDKAdFormat::BANNER;
  double revenue = 0;
  std::string placementId;
  std::string adUnitId;
  friend bool operator==(const AdmobRevenue&, const AdmobRevenue&) = default;
};

class AMRSDK {
 public:
  using StartCallback = std::function<void(bool isInitialized, std::string errorMessage)>;

  static void startWithConfig(const AMRSdkConfig& config, StartCallback callback);
  static void setAdjustUserId(const std::string& id);
  // Reports the revenue of an ad that AdMob mediation served; taken whatever the SDK's state.
  static void trackAdmobMediationRevenue(AMRSDKAdFormat format, double revenue, const std::string& placementId,
                                         const std::string& adUnitId);

  // What the SDK holds, for tests.
  static bool isInitialized();
  static std::optional<AMRSdkConfig> startedConfig();
  static std::string adjustUserId();
  static std::vector<AdmobRevenue> trackedRevenues();
};

class AMRRemoteConfig {
 public:
  static std::string getString(const std::string& key, const std::string& defaultValue);
  static bool getBoolean(const std::string& key, bool defaultValue);
  static std::int64_t getLong(const std::string& key, std::int64_t defaultValue);
  static double getDouble(const std::string& key, double defaultValue);
};

}  // namespace vendor::admost
