#pragma once
// A locale of the localization package: one language the product can be shown in, as a content
// asset ("Locales/en"): its code, the English name of its culture and the culture's own name.
//
//   auto english = engine::BuiltinResources::Load<engine::localization::Locale>("Locales/en");
//   english->code();          // "en", or "zh-TW": the language and, where it matters, the region
//   english->name();          // "English", "Chinese (Traditional)"
//   english->nativeName();    // "English", "中文(繁體)"
//
// SystemLocaleCode() is the locale code of the language the device's system is set to.

#include <string>

#include "platform/engine/SettingsAsset.h"

namespace engine::localization {

class Locale : public SettingsAsset {
 public:
  Locale() = default;
  Locale(std::string code, std::string name, std::string nativeName)
      : code_(std::move(code)), name_(std::move(name)), nativeName_(std::move(nativeName)) {}

  const std::string& code() const { return code_; }
  const std::string& name() const { return name_; }
  const std::string& nativeName() const { return nativeName_; }

  static void DeclareFields(FieldList<Locale>& fields);

 private:
  std::string code_;
  std::string name_;
  std::string nativeName_;
};

// The device's system language as a locale code (the phone's setting; "en" unless a test sets it).
std::string SystemLocaleCode();

}  // namespace engine::localization
