/*
 * Declares the ads settings' fields for the settings system and checks those values that depend on
 * other modules. The three threshold checks funnel into ValidateEvents, which turns each threshold
 * into an event name through a caller-supplied function and looks that name up in the analytics
 * settings' event catalogue. They differ only in the name function and the label they pass, and
 * the label also influences the severity. The checks keep no state of their own: results go back
 * through the return value and the two output parameters. DeclareFields ties each member to its
 * field name and, where there is one, its remote key and allowed range.
 */
#include "sdk/ads/TolvaneConfig.h"

#include <limits>

#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/OndrelUtility.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::TolvaneModule {

using CavishModule::Attributes::RemoteSettingAttribute;
using OndrelModule::Extensions::ValidationSeverity;

// Tests presence only, not what the item is. NoAdsItem() gives null both when no item is named and
// when its asset is missing, so passing its result here reports the two cases alike.
bool TolvaneConfig::ValidateNoAds(const std::shared_ptr<FendrelModule::Models::Item>& item, std::string& errorMessage,
                                  MessageType& messageType) {
  if (item) return true;
  errorMessage = "NoAds Item is null.";
  messageType = ValidationSeverity::Error;
  return false;
}

bool TolvaneConfig::ValidateEcpmEvents(const std::vector<int>& thresholds, std::string& errorMessage,
                                       MessageType& messageType) {
  // The label names the events in the empty-list warning. It differs from the count label, so a
  // missing eCPM event is reported as an Error.
  return ValidateEvents(thresholds, &OndrelModule::OndrelUtility::GetECPMEventName, EventLabels::Ecpm, errorMessage,
                        messageType);
}

// Runs two independent checks over the same thresholds, one for each family of event names, and
// merges their outcomes.
bool TolvaneConfig::ValidateCumulativeRevenueEvents(const std::vector<int>& thresholds, std::string& errorMessage,
                                                    MessageType& messageType) {
  // Each check assigns its message instead of appending to it, so writing both straight to
  // errorMessage would lose the first. A check that passes leaves its string empty.
  std::string revenueMessage;
  std::string countMessage;
  const bool revenueValid = ValidateEvents(thresholds, &OndrelModule::OndrelUtility::GetCumulativeRevenueEventName,
                                           EventLabels::CumulativeRevenue, revenueMessage, messageType);
  // Runs even when the first check failed, so both problems show at once. messageType is shared:
  // if the event for 50 is missing from both families, the Error set by the first check is
  // replaced here by a Warning.
  const bool countValid = ValidateEvents(thresholds, &OndrelModule::OndrelUtility::GetCumulativeRevenueCountEventName,
                                         EventLabels::CumulativeRevenueCount, countMessage, messageType);
  errorMessage = revenueMessage + "\n\n" + countMessage;
  return revenueValid && countValid;
}

bool TolvaneConfig::ValidateAdImpressionCountEventThresholds(const std::vector<int>& thresholds,
                                                             std::string& errorMessage, MessageType& messageType) {
  std::shared_ptr<OndrelModule::OndrelConfig> analytics = OndrelModule::Ondrel::Config();
  // The default-constructed settings supply a tag when no analytics settings are loaded. The tag
  // is copied into a string of its own because that temporary object is gone after this statement.
  // ValidateEvents then reports every name as missing, but the names are still readable.
  const std::string tag = analytics ? analytics->DefaultAdImpressionEventTag : OndrelModule::OndrelConfig().DefaultAdImpressionEventTag;
  // The tag and the threshold are joined without a separator, so threshold 30 gives the tag
  // followed directly by 30. Capturing the tag by reference works because ValidateEvents calls the
  // function only before it returns.
  return ValidateEvents(
      thresholds, [&tag](int threshold) { return Utilities::Format("{0}{1}", tag, threshold); }, "Ad Impression Count",
      errorMessage, messageType);
}

// Every path that returns false sets both outputs, and the path that returns true touches neither.
// ValidateCumulativeRevenueEvents relies on this when it joins its two messages.
bool TolvaneConfig::ValidateEvents(const std::vector<int>& thresholds,
                                   const std::function<std::string(int)>& eventGetter, std::string_view eventName,
                                   std::string& errorMessage, MessageType& messageType) {
  // Has to come before the lookup: an empty list yields no missing names and would otherwise pass
  // as valid. The result is false although the severity is only Warning.
  if (thresholds.empty()) {
    errorMessage = "The list is empty. Thus, " + std::string(eventName) + " events will not be sent for this ad type.";
    messageType = ValidationSeverity::Warning;
    return false;
  }
  // Fetched anew on each call, and the shared pointer keeps the catalogue alive through the loop.
  std::shared_ptr<OndrelModule::OndrelConfig> analytics = OndrelModule::Ondrel::Config();
  std::vector<std::string> missing;
  for (const int threshold : thresholds) {
    std::string name = eventGetter(threshold);
    // Without analytics settings no name can be confirmed, so all of them count as missing. The
    // name is moved only after the lookup has used it.
    if (!analytics || !analytics->events.contains(name)) missing.push_back(std::move(name));
  }
  if (missing.empty()) return true;
  errorMessage = "These events are missing in Ondrel.Events:\n";
  // The heading already ends with a line break, so the first name gets none in front. With
  // thresholds 100, 500 and 1000 and only the event for 500 absent, the message is the heading and
  // one name.
  for (std::size_t i = 0; i < missing.size(); ++i) errorMessage += (i == 0 ? "" : "\n") + missing[i];
  // The comparison is by text, so changing the label passed for the count events would turn their
  // Warning into an Error.
  messageType = eventName == EventLabels::CumulativeRevenueCount ? ValidationSeverity::Warning : ValidationSeverity::Error;
  return false;
}

void TolvaneConfig::DeclareFields(engine::FieldList<TolvaneConfig>& fields) {
  // Wraps a key for fields that need no further options. TestDeviceIds builds its attribute
  // directly because its remote value is a JSON array and needs the JSON parser.
  auto remote = [](std::string_view key) { return RemoteSettingAttribute(std::string(key)); };
  // Seconds and counts are never negative: a cap below 0 would move a next show time back.
  const engine::Range notNegative{0, static_cast<double>(std::numeric_limits<int>::max())};
  using Keys = RemoteKeys;
  // Field names and remote keys are separate: Enabled is a base-class member bound here to the key
  // adsEnabled, and TestDeviceIds answers to adsTestDevices. Fields added without a key, such as
  // the threshold lists and the no-ads item, keep the asset's value. A range can stand without a
  // key, as for MaxEcpmThreshold. A new remotely controlled setting needs its key passed here as
  // well as its entry in RemoteKeys.
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled, remote(Keys::Enabled))
      .Add("_noAdsItem", &TolvaneConfig::_noAdsItem)
      .Add("AutoLoadBannerAfterInit", &TolvaneConfig::AutoLoadBannerAfterInit, remote(Keys::AutoLoadBannerAfterInit))
      .Add("AutoShowBannerAfterLoad", &TolvaneConfig::AutoShowBannerAfterLoad, remote(Keys::AutoShowBannerAfterLoad))
      .Add("BannerEcpmEventThresholds", &TolvaneConfig::BannerEcpmEventThresholds)
      .Add("BannerCumulativeRevenueEventThresholds", &TolvaneConfig::BannerCumulativeRevenueEventThresholds)
      .Add("CustomBannerRevenueEventsToFirebase", &TolvaneConfig::CustomBannerRevenueEventsToFirebase)
      .Add("AutoLoadInterstitialAfterInit", &TolvaneConfig::AutoLoadInterstitialAfterInit,
           remote(Keys::AutoLoadInterstitialAfterInit))
      .Add("AutoLoadInterstitialAfterInitWhileNoAds", &TolvaneConfig::AutoLoadInterstitialAfterInitWhileNoAds,
           remote(Keys::AutoLoadInterstitialAfterInitWhileNoAds))
      .Add("AutoLoadInterstitialAfterClose", &TolvaneConfig::AutoLoadInterstitialAfterClose,
           remote(Keys::AutoLoadInterstitialAfterClose))
      .Add("FirstInterstitialShowCap", &TolvaneConfig::FirstInterstitialShowCap, remote(Keys::FirstInterstitialShowCap),
           notNegative)
      .Add("RewardedVideoInterstitialCap", &TolvaneConfig::RewardedVideoInterstitialCap,
           remote(Keys::RewardedVideoInterstitialCap), notNegative)
      .Add("InterstitialShowCap", &TolvaneConfig::InterstitialShowCap, remote(Keys::InterstitialShowCap), notNegative)
      .Add("InterstitialEcpmEventThresholds", &TolvaneConfig::InterstitialEcpmEventThresholds)
      .Add("InterstitialCumulativeRevenueEventThresholds", &TolvaneConfig::InterstitialCumulativeRevenueEventThresholds)
      .Add("CustomInterstitialRevenueEventsToFirebase", &TolvaneConfig::CustomInterstitialRevenueEventsToFirebase)
      .Add("AutoLoadRewardedVideoAfterInit", &TolvaneConfig::AutoLoadRewardedVideoAfterInit,
           remote(Keys::AutoLoadRewardedVideoAfterInit))
      .Add("AutoLoadRewardedVideoAfterClose", &TolvaneConfig::AutoLoadRewardedVideoAfterClose,
           remote(Keys::AutoLoadRewardedVideoAfterClose))
      .Add("RewardedVideoEcpmEventThresholds", &TolvaneConfig::RewardedVideoEcpmEventThresholds)
      .Add("RewardedVideoCumulativeRevenueEventThresholds", &TolvaneConfig::RewardedVideoCumulativeRevenueEventThresholds)
      .Add("CustomRewardedVideoRevenueEventsToFirebase", &TolvaneConfig::CustomRewardedVideoRevenueEventsToFirebase)
      .Add("AutoLoadAppOpenAfterInit", &TolvaneConfig::AutoLoadAppOpenAfterInit, remote(Keys::AutoLoadAppOpenAfterInit))
      .Add("AutoLoadAppOpenAfterClose", &TolvaneConfig::AutoLoadAppOpenAfterClose, remote(Keys::AutoLoadAppOpenAfterClose))
      .Add("FirstAppOpenShowCap", &TolvaneConfig::FirstAppOpenShowCap, remote(Keys::FirstAppOpenShowCap), notNegative)
      .Add("AppOpenShowCap", &TolvaneConfig::AppOpenShowCap, remote(Keys::AppOpenShowCap), notNegative)
      .Add("AppOpenEcpmEventThresholds", &TolvaneConfig::AppOpenEcpmEventThresholds)
      .Add("AppOpenCumulativeRevenueEventThresholds", &TolvaneConfig::AppOpenCumulativeRevenueEventThresholds)
      .Add("CustomAppOpenRevenueEventsToFirebase", &TolvaneConfig::CustomAppOpenRevenueEventsToFirebase)
      .Add("AutoLoadMrecAfterInit", &TolvaneConfig::AutoLoadMrecAfterInit, remote(Keys::AutoLoadMrecAfterInit))
      .Add("MrecEcpmEventThresholds", &TolvaneConfig::MrecEcpmEventThresholds)
      .Add("MrecCumulativeRevenueEventThresholds", &TolvaneConfig::MrecCumulativeRevenueEventThresholds)
      .Add("CustomMrecRevenueEventsToFirebase", &TolvaneConfig::CustomMrecRevenueEventsToFirebase)
      .Add("FullscreenAdWrapperEnabled", &TolvaneConfig::FullscreenAdWrapperEnabled,
           remote(Keys::FullscreenAdWrapperEnabled))
      .Add("FullscreenAdWrapperIntersBeforeForcedRewarded", &TolvaneConfig::FullscreenAdWrapperIntersBeforeForcedRewarded,
           remote(Keys::FullscreenAdWrapperIntersBeforeForcedRewarded), notNegative)
      .Add("CumulativeEcpmEvents", &TolvaneConfig::CumulativeEcpmEvents)
      .Add("MaxEcpmThreshold", &TolvaneConfig::MaxEcpmThreshold, notNegative)
      .Add("SendEcpmEventsToAdjust", &TolvaneConfig::SendEcpmEventsToAdjust, remote(Keys::SendEcpmEventsToAdjust))
      .Add("SendAdRevenueEventsToAdjust", &TolvaneConfig::SendAdRevenueEventsToAdjust,
           remote(Keys::SendAdRevenueEventsToAdjust))
      .Add("SendCumulativeRevenueEventsToAdjust", &TolvaneConfig::SendCumulativeRevenueEventsToAdjust,
           remote(Keys::SendCumulativeRevenueEventsToAdjust))
      .Add("SendEcpmEventsToFirebase", &TolvaneConfig::SendEcpmEventsToFirebase, remote(Keys::SendEcpmEventsToFirebase))
      .Add("SendAdRevenueEventsToFirebase", &TolvaneConfig::SendAdRevenueEventsToFirebase,
           remote(Keys::SendAdRevenueEventsToFirebase))
      .Add("SendCumulativeRevenueEventsToFirebase", &TolvaneConfig::SendCumulativeRevenueEventsToFirebase,
           remote(Keys::SendCumulativeRevenueEventsToFirebase))
      .Add("OpenMediationDebuggerOnTestDevices", &TolvaneConfig::OpenMediationDebuggerOnTestDevices,
           remote(Keys::OpenMediationDebuggerOnTestDevices))
      .Add("TestDeviceIds", &TolvaneConfig::TestDeviceIds,
           RemoteSettingAttribute(std::string(Keys::TestDeviceIds), false, RemoteSettingAttribute::Parser::JSON))
      .Add("AdImpressionCountEventThresholds", &TolvaneConfig::AdImpressionCountEventThresholds);
}

}  // namespace QuillmoorGames::TolvaneModule
