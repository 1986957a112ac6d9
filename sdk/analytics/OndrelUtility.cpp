/*
 * Builds event names from the hub's settings and looks up catalogue entries for tokens and
 * conversion values. The name builders go through Settings(), which falls back to defaults and so
 * is never null; the lookups go through FindEvent, which answers a missing asset and a missing key
 * alike with null. Settings are fetched anew on each call, so a name follows whatever settings are
 * current.
 */
#include "sdk/analytics/OndrelUtility.h"

#include <memory>

#include "sdk/analytics/Ondrel.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::OndrelModule {

namespace {

// The hub's settings, or the type's defaults when the asset is missing.
std::shared_ptr<const OndrelConfig> Settings() {
  // The asset is tried first on every call, so the defaults give way as soon as it is there.
  if (std::shared_ptr<OndrelConfig> config = Ondrel::Config()) return config;
  static const auto defaults = std::make_shared<const OndrelConfig>();
  return defaults;
}

// `number` in the format `pattern`; a pattern that is no number format gives plain digits.
template <class Number>
std::string FormatNumber(Number number, const std::string& pattern) {
  // A brace in the pattern would upset the placeholder built below, so such a pattern is treated
  // like an empty one.
  if (pattern.empty() || pattern.find_first_of("{}") != std::string::npos) return Utilities::Format("{0}", number);
  // Pattern "D3" becomes "{0:D3}", so level 7 gives "007" and, with the default tag,
  // "level007_start".
  return Utilities::Format("{0:" + pattern + "}", number);
}

// Keeps the caller's own integer type down to the formatter, so a large 64-bit level is not
// narrowed on the way.
template <class Number>
std::string LevelEventName(Number level, std::string_view eventType) {
  std::shared_ptr<const OndrelConfig> config = Settings();
  return config->DefaultLevelEventTag + FormatNumber(level, config->DefaultLevelEventFormatter) + "_" +
         std::string(eventType);
}

// The result points into the settings' own map, so it is for immediate use only: both callers copy
// what they need out of it before they return.
const Models::AnalyticsEvent* FindEvent(std::string_view eventName) {
  std::shared_ptr<OndrelConfig> config = Ondrel::Config();
  if (!config) return nullptr;
  const auto entry = config->events.find(std::string(eventName));
  return entry == config->events.end() ? nullptr : &entry->second;
}

}  // namespace

std::string OndrelUtility::GetLevelEventName(std::int32_t level, std::string_view eventType) {
  return LevelEventName(level, eventType);
}
std::string OndrelUtility::GetLevelEventName(std::uint32_t level, std::string_view eventType) {
  return LevelEventName(level, eventType);
}
std::string OndrelUtility::GetLevelEventName(std::int64_t level, std::string_view eventType) {
  return LevelEventName(level, eventType);
}
std::string OndrelUtility::GetLevelEventName(std::uint64_t level, std::string_view eventType) {
  return LevelEventName(level, eventType);
}

std::string OndrelUtility::GetECPMEventName(int ecpm) {
  std::shared_ptr<const OndrelConfig> config = Settings();
  return config->DefaultECPMEventTag + FormatNumber(ecpm, config->DefaultECPMEventFormatter);
}

std::string OndrelUtility::GetCumulativeRevenueEventName(int revenueInCents) {
  std::shared_ptr<const OndrelConfig> config = Settings();
  return config->DefaultCumulativeRevenueEventTag +
         FormatNumber(revenueInCents, config->DefaultCumulativeRevenueEventFormatter);
}

std::string OndrelUtility::GetCumulativeRevenueCountEventName(int revenueInCents) {
  std::shared_ptr<const OndrelConfig> config = Settings();
  return config->DefaultCumulativeRevenueCountEventTag +
         FormatNumber(revenueInCents, config->DefaultCumulativeRevenueCountEventFormatter);
}

std::string OndrelUtility::GetAdImpressionCountEventName(int impressionCountThreshold) {
  return Settings()->DefaultAdImpressionEventTag + std::to_string(impressionCountThreshold);
}

std::string OndrelUtility::GetIapEventName(std::string_view productId) {
  // For "com.game.gold" the last dot is at 8, so the product starts at 9: "gold". An id that ends
  // in a dot leaves an empty product, and the name is the bare tag.
  const std::size_t lastDot = productId.rfind('.');
  const std::string_view product = lastDot == std::string_view::npos ? productId : productId.substr(lastDot + 1);
  return Settings()->DefaultIAPEventTag + std::string(product);
}

std::string OndrelUtility::GetIapEventName(std::string_view productId, std::string_view failReason) {
  return GetIapEventName(productId) + "_" + std::string(failReason);
}

std::optional<std::string> OndrelUtility::GetToken(std::string_view eventName, bool attributionVendor) {
  if (eventName.empty()) return std::nullopt;
  // A found entry is final: its token is returned as it stands, even when empty, without falling
  // back to the name.
  if (const Models::AnalyticsEvent* entry = FindEvent(eventName)) {
    return attributionVendor ? entry->adjustToken() : entry->token;
  }
  const std::string name(eventName);
  Ondrel::Instance().Logger().Warn("Event " + name + " not found in Ondrel.Config.events. Returning " + name + ".");
  return name;
}

bool OndrelUtility::TryGetConversionValue(std::string_view eventName,
                                          std::optional<Models::ConversionValue>& conversionValue) {
  // An empty name, an unknown key and an entry not marked as a conversion event all end the same
  // way: the caller's old value is cleared, so it cannot be taken for this event's.
  const Models::AnalyticsEvent* entry = eventName.empty() ? nullptr : FindEvent(eventName);
  if (!entry || !entry->isConversionEvent) {
    conversionValue.reset();
    return false;
  }
  conversionValue = entry->ConversionValue;
  return true;
}

}  // namespace QuillmoorGames::OndrelModule
