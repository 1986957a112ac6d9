#pragma once
// The checks every Firebase event's parameters pass, with the vendor's fixed limits: at most 25
// parameters, names of at most 40 characters, values of at most 100 characters (300 for
// "page_title", 420 for "page_referer", 1000 for "page_location"). Nothing is shortened: an entry
// goes out whole, goes out as "..." (an empty value), or is left out (a bad name or a too long
// value, also a value of a kind Firebase does not take, such as a flag). Bad names and lengths are
// also reported to the crash reporter.

#include <string>
#include <string_view>
#include <vector>

#include "platform/standins/firebase/Analytics.h"
#include "sdk/analytics/IAnalyticsService.h"

namespace QuillmoorGames::OndrelModule::Services::Firebase::detail {

inline constexpr std::size_t kMaxParameters = 25;
inline constexpr std::size_t kMaxParameterNameLength = 40;
inline constexpr std::size_t kMaxEventNameLength = 40;

struct CheckedParameters {
  std::vector<vendor::firebase::Parameter> parameters;  // in the order built
  std::string errors;                                   // one line per problem, each ending "\n"
  std::string text;                                     // "[name: value]\n" per entry, for the Debug line
};

// The text a parameter value is checked and shown as (numbers as the invariant culture writes them).
std::string ValueText(const ParameterValue& value);
// Empty or white space only.
bool IsBlank(std::string_view text);

CheckedParameters CheckParameters(const EventParameters& parameters);

}  // namespace QuillmoorGames::OndrelModule::Services::Firebase::detail
