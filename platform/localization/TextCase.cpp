/*
 * Upper-cases UTF-8 text by way of ICU's UTF-16 string, using the root locale so that no
 * language's own rules apply.
 */
#include "platform/localization/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace engine::localization {

std::string ToUpperInvariant(std::string_view utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
  text.toUpper(icu::Locale::getRoot());
  std::string upper;
  text.toUTF8String(upper);
  return upper;
}

}  // namespace engine::localization
