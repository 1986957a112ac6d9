#pragma once
// OndrelUtility: the names of analytics events, built from the tags and number formats of the
// hub's settings (read at every call; the settings type's defaults when the asset is missing).
//
//   OndrelUtility::GetLevelEventName(12, "start");                  // "level12_start"
//   OndrelUtility::GetLevelEventName(std::uint64_t{7}, "up");       // "level7_up"
//
// A number format is the log format's number spec ("D3": at least three digits); the empty
// format gives plain decimal digits with a leading "-" for a negative number.

#include <cstdint>
#include <string>
#include <string_view>

namespace QuillmoorGames::OndrelModule {

class OndrelUtility {
 public:
  // DefaultLevelEventTag + `level` in DefaultLevelEventFormatter + "_" + `eventType`.
  static std::string GetLevelEventName(std::int32_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::uint32_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::int64_t level, std::string_view eventType);
  static std::string GetLevelEventName(std::uint64_t level, std::string_view eventType);
};

}  // namespace QuillmoorGames::OndrelModule
