#pragma once
// Case mapping of UTF-8 text by the Unicode rules alone, the same whatever the device's language:
// no Turkish or Lithuanian special cases ("i" becomes "I", never a dotted capital).
//
//   engine::localization::ToUpperInvariant("keskin nişancı");   // "KESKIN NIŞANCI"
//   engine::localization::ToUpperInvariant("straße");           // "STRASSE" (full mappings)
//
// Bytes that are not valid UTF-8 come out as U+FFFD.

#include <string>
#include <string_view>

namespace engine::localization {

std::string ToUpperInvariant(std::string_view utf8);

}  // namespace engine::localization
