#include "sdk/analytics/OndrelUtility.h"

#include <memory>

#include "sdk/analytics/Ondrel.h"
#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::OndrelModule {

namespace {

// The hub's settings, or the type's defaults when the asset is missing.
std::shared_ptr<const OndrelConfig> Settings() {
  if (std::shared_ptr<OndrelConfig> config = Ondrel::Config()) return config;
  static const auto defaults = std::make_shared<const OndrelConfig>();
  return defaults;
}

// `number` in the format `pattern`; a pattern that is no number format gives plain digits.
template <class Number>
std::string FormatNumber(Number number, const std::string& pattern) {
  if (pattern.empty() || pattern.find_first_of("{}") != std::string::npos) return Utilities::Format("{0}", number);
  return Utilities::Format("{0:" + pattern + "}", number);
}

template <class Number>
std::string LevelEventName(Number level, std::string_view eventType) {
  std::shared_ptr<const OndrelConfig> config = Settings();
  return config->DefaultLevelEventTag + FormatNumber(level, config->DefaultLevelEventFormatter) + "_" +
         std::string(eventType);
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

}  // namespace QuillmoorGames::OndrelModule
