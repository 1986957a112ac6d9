#pragma once
// Usercentrics stand-in: the consent-management SDK's start, its ready status, its CMP, TCF,
// additional-consent and US-privacy data, its consent-update and consent-mediation subscriptions,
// and its two form layers.
// Behaviour file "Vendor/usercentrics.json" (platform/standins/core/Behaviour.h):
//   { "start": { "result": "succeed", "message": "", "delaySeconds": 0.5, "thread": "vendor",
//                "status": { "shouldCollectConsent": true, "countryCode": "DE", "regionCode": "BE",
//                            "bannerRequiredAtLocation": true,
//                            "consents": [ { "templateId": "wH3S4pp1K", "status": true } ] } },
//     "cmpData": { "activeVariant": "TCF" },            // "DEFAULT" | "CCPA" | "TCF"; null: none
//     "tcfData": { "tcString": "...", "delaySeconds": 0.2, "thread": "vendor" },
//                                                      // "never": true: the callback never comes
//     "acString": "2~1.2~dv.3",                         // null or absent: no AC data
//     "uspString": "1YNN",                              // null or absent: no US-privacy data
//     "firstLayer": { "delaySeconds": 3, "thread": "vendor",           // closed after 3 s
//                     "choice": { "controllerId": "c1", "tcString": "...", "acString": "...",
//                                 "uspString": "...", "consents": [ ... ] } },  // null: no change
//     "secondLayer": { ... as firstLayer ... } }
//
//   usercentrics::Usercentrics& sdk = usercentrics::Usercentrics::Current();
//   sdk.SetSettingsId(id);
//   sdk.Initialize([](const usercentrics::ReadyStatus& status) { ... }, [](std::string error) { ... });
//
// Answers come from the Usercentrics thread unless the entry says "main". A form's player choice
// (when scripted) is raised as a consent update just before the dismissal. Calls and answers are
// logged with the tag "Usercentrics". One Usercentrics per engine.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/core/Behaviour.h"

namespace vendor::usercentrics {

inline constexpr VendorName kUsercentrics{"Usercentrics", "usercentrics"};

struct ServiceConsent {
  std::string templateId;
  bool status = false;
  friend bool operator==(const ServiceConsent&, const ServiceConsent&) = default;
};

struct ReadyStatus {
  bool shouldCollectConsent = false;
  std::string countryCode;
  std::string regionCode;
  bool bannerRequiredAtLocation = false;
  std::vector<ServiceConsent> consents;
};

enum class ActiveVariant { Default = 0, Ccpa = 1, Tcf = 2 };

struct CmpData {
  ActiveVariant activeVariant = ActiveVariant::Default;
};

struct TcfData {
  std::string tcString;
};

struct ConsentUpdate {
  std::string controllerId;
  std::optional<std::string> tcString;
  std::optional<std::string> acString;
  std::optional<std::string> uspString;
  std::vector<ServiceConsent> consents;
};

// The SDK's options: only what the game reads of them.
struct Options {
  std::string androidStatusBarColor;
  bool androidDisableSystemBackButton = false;
};

// The second layer's look, as the game builds it.
struct BannerSettings {
  bool fullScreen = false;
  std::string androidStatusBarColor;
  bool androidDisableSystemBackButton = false;
  bool showCloseButton = false;
};

class Usercentrics {
 public:
  using ReadyCallback = std::function<void(const ReadyStatus&)>;
  using ErrorCallback = std::function<void(const std::string&)>;

  // The current engine's SDK.
  static Usercentrics& Current();

  void SetRulesetId(const std::string& id);
  void SetSettingsId(const std::string& id);
  void SetOptions(const Options& options);
  // Starts the SDK; one of the callbacks is called. Throws VendorError when scripted to throw.
  void Initialize(ReadyCallback onReady, ErrorCallback onError);

  std::optional<CmpData> GetCmpData();
  // Calls back once with the TCF data, or never when scripted so.
  void GetTcfData(std::function<void(const TcfData&)> callback);
  std::optional<std::string> GetAdditionalConsentString();
  std::optional<std::string> GetUspString();

  // Every consent change; every list of consents applied to mediated SDKs.
  void SubscribeOnConsentUpdated(std::function<void(const ConsentUpdate&)> callback);
  void SubscribeOnConsentMediation(std::function<void(const std::optional<std::vector<ServiceConsent>>&)> callback);

  // The form layers; `onDismissed` once the player closes the form.
  void ShowFirstLayer(std::function<void()> onDismissed);
  void ShowSecondLayer(const BannerSettings& settings, std::function<void()> onDismissed);

  // What the SDK was given, for tests.
  std::string settingsId() const;
  std::string rulesetId() const;
  std::optional<BannerSettings> lastBannerSettings() const;
};

}  // namespace vendor::usercentrics
