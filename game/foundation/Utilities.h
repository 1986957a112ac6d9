#pragma once
// Utilities: log and text helpers.
//
//   Utilities::Print(this, "ready");           // "<sniper>GameManager (game::GameManager): ready"
//   Utilities::MakeSafeForCode("1st level-A")  // "_1st_level_A"
//   Utilities::ParseWholeNumber("12")          // 12; "12abc" gives none
//   Utilities::SplitIds("3,3A,")               // {"3", "3A", ""}

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"

namespace Utilities {

// "<{0}>{1}: {2}" on the engine log: the last dot-separated part of the application identifier,
// the behaviour's text form ("<object name> (<type>)", or "null") and the message.
void Print(const engine::Component* behaviour, std::string_view message);

// Every character outside a-z, A-Z, 0-9 and "_" becomes "_"; a leading digit gets "_" in front.
std::string MakeSafeForCode(std::string_view text);

// A remote number's text as an int when the whole text is one ("12", "-3"); otherwise none, and
// `problem` (when given) says why: "the value is missing", "\"<text>\" is out of range" or
// "\"<text>\" is not a whole number". Spaces and a "+" are not part of a number.
std::optional<int> ParseWholeNumber(std::string_view text, std::string* problem = nullptr);

// The text without the blanks (space, tab, line breaks, form feed, vertical tab) at its two ends.
std::string Trimmed(std::string_view text);

// A stored id list: the text split at every ",", parts neither trimmed nor dropped when empty; the
// empty text is the empty list. JoinIds puts a list back together.
std::vector<std::string> SplitIds(std::string_view text);
std::string JoinIds(const std::vector<std::string>& ids);

// Whether the value is a list of some element type.
template <class T>
constexpr bool IsGenericList(const T&) {
  return false;
}
template <class Element, class Allocator>
constexpr bool IsGenericList(const std::vector<Element, Allocator>&) {
  return true;
}

namespace detail {
// A component's text form for log lines.
std::string DescribeComponent(const engine::Component* component);
}  // namespace detail

}  // namespace Utilities
