#pragma once
// Shortcuts on a locale of the localization package; each gives "" for no locale.
//
//   Extensions::Name(locale);        // "English": the English name of its culture
//   Extensions::Code(locale);        // "en"
//   Extensions::NativeName(locale);  // "Deutsch" for "de"

#include <memory>
#include <string>

#include "platform/localization/Locale.h"

namespace QuillmoorGames::Localization::Extensions {

inline std::string Name(const engine::localization::Locale* locale) { return locale ? locale->name() : std::string(); }
inline std::string Code(const engine::localization::Locale* locale) { return locale ? locale->code() : std::string(); }
inline std::string NativeName(const engine::localization::Locale* locale) {
  return locale ? locale->nativeName() : std::string();
}
inline std::string Name(const std::shared_ptr<engine::localization::Locale>& locale) { return Name(locale.get()); }
inline std::string Code(const std::shared_ptr<engine::localization::Locale>& locale) { return Code(locale.get()); }
inline std::string NativeName(const std::shared_ptr<engine::localization::Locale>& locale) {
  return NativeName(locale.get());
}

}  // namespace QuillmoorGames::Localization::Extensions
