/*
 * Turns the consent enumerators into text for ToString and log formatting through one shared
 * lookup.
 */
#include "sdk/consent/ConsentTypes.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

template <class E>
std::string NameOf(E value) {
  // The scan covers the names listed in the header; a value outside it, say Area 7, falls through
  // and gives "7".
  for (const auto& [named, name] : engine::EnumNames<E>::values) {
    if (named == value) return std::string(name);
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace

std::string ToString(Area area) { return NameOf(area); }
std::string ToString(UserResponse response) { return NameOf(response); }
std::string ToString(UserAdTrackingState state) { return NameOf(state); }

// The format spec is ignored.
void AppendFormatted(std::string& out, Area area, std::string_view) { out += NameOf(area); }
void AppendFormatted(std::string& out, UserResponse response, std::string_view) { out += NameOf(response); }
void AppendFormatted(std::string& out, UserAdTrackingState state, std::string_view) { out += NameOf(state); }

}  // namespace QuillmoorGames::DataUsageConsent
