/*
 * Resolves language codes and names to locales and keeps the table of which ones are offered.
 * Locales are looked up by code, but ActiveLocaleSettings is keyed by locale name, so the offered
 * checks go from reference to locale to name. OnValidate brings that table in line with the locale
 * list; the queries read both as they stand and do not validate first.
 */
#include "sdk/localization/scriptables/LanguageConfig.h"


#include "platform/base/Log.h"
#include "sdk/localization/Extensions.h"

namespace QuillmoorGames::Localization::Scriptables {

namespace {

constexpr std::string_view kLogTag = "LanguageConfig";

// Puts the line break before each later entry, so the result has none at its end; an empty list
// gives "".
std::string Join(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  return joined;
}

}  // namespace

// Built at the first call and kept for the process, so the returned reference stays valid.
const std::vector<std::string>& LanguageConfig::RTLLangugages() {
  static const std::vector<std::string> languages = {"ar", "he", "ur"};
  return languages;
}

// Keeps an empty pointer for a reference that yields no locale, so callers must check each
// element. OnValidate relies on this to report such entries.
std::vector<std::shared_ptr<engine::localization::Locale>> LanguageConfig::Locales() const {
  std::vector<std::shared_ptr<Locale>> all;
  all.reserve(locales.size());
  for (const engine::AssetRef<Locale>& locale : locales) all.push_back(locale.get());
  return all;
}

// Follows the order of `locales` and returns no null pointers, which lets IsActiveCode dereference
// without a check. A locale with no entry in the settings counts as not offered, just like one set
// to false.
std::vector<std::shared_ptr<engine::localization::Locale>> LanguageConfig::ActiveLocales() const {
  std::vector<std::shared_ptr<Locale>> active;
  for (const engine::AssetRef<Locale>& reference : locales) {
    std::shared_ptr<Locale> locale = reference.get();
    if (!locale) continue;
    auto offered = ActiveLocaleSettings.find(locale->name());
    if (offered != ActiveLocaleSettings.end() && offered->second) active.push_back(std::move(locale));
  }
  return active;
}

// The first match in list order wins when two locales share a code. Offered or not makes no
// difference here; IsActiveCode is the check for that.
std::shared_ptr<engine::localization::Locale> LanguageConfig::GetLocale(std::string_view code) const {
  for (const engine::AssetRef<Locale>& reference : locales) {
    std::shared_ptr<Locale> locale = reference.get();
    if (locale && locale->code() == code) return locale;
  }
  return nullptr;
}

std::shared_ptr<engine::localization::Locale> LanguageConfig::GetLocaleByName(std::string_view name) const {
  for (const engine::AssetRef<Locale>& reference : locales) {
    std::shared_ptr<Locale> locale = reference.get();
    if (locale && locale->name() == name) return locale;
  }
  return nullptr;
}

std::optional<std::string> LanguageConfig::GetLanguageNameByCode(std::string_view code) const {
  if (std::shared_ptr<Locale> locale = GetLocale(code)) return locale->name();
  return std::nullopt;
}

bool LanguageConfig::IsActiveCode(std::string_view code) const {
  for (const std::shared_ptr<Locale>& locale : ActiveLocales()) {
    if (locale->code() == code) return true;
  }
  return false;
}

// Sets the output in each case: the code itself, its Chinese form, or the default together with
// false. The result false therefore means "not offered", not "no code given".
bool LanguageConfig::TryConvertLanguageCode(const std::string& languageCode, std::string& convertedLanguageCode) const {
  if (IsActiveCode(languageCode)) {
    convertedLanguageCode = languageCode;
    return true;
  }
  if (languageCode.starts_with("zh")) {
    // Only the exact code "zh-hant" maps to "zh-TW"; other codes starting with "zh", such as
    // "zh-hans", map to "zh". When "zh-TW" is not offered, "zh-hant" goes to the default language
    // and does not try "zh".
    const std::string chinese = languageCode == "zh-hant" ? "zh-TW" : "zh";
    if (IsActiveCode(chinese)) {
      convertedLanguageCode = chinese;
      return true;
    }
  }
  convertedLanguageCode = DefaultLanguageCode;
  return false;
}

// try_emplace leaves an existing entry alone, so adding a locale again does not switch off one
// that is offered. A new one starts as not offered.
void LanguageConfig::AddLocale(const Locale& locale) { ActiveLocaleSettings.try_emplace(locale.name(), false); }

bool LanguageConfig::RemoveLocale(const Locale& locale) { return ActiveLocaleSettings.erase(locale.name()) > 0; }

// The checks are independent, so one entry can add up to three messages. A locale that is listed
// but has no settings entry fails the first check too, even if it is merely new.
std::vector<std::string> LanguageConfig::SpecialFontErrors(const Models::FontsByLanguage& fonts) const {
  std::vector<std::string> errors;
  for (const auto& [code, font] : fonts) {
    std::optional<std::string> name = GetLanguageNameByCode(code);
    if (!name || !ActiveLocaleSettings.contains(*name)) {
      errors.push_back("SpecialFont Key '" + code + "' is not present in ActiveLocale Keys");
    }
    if (code == DefaultLanguageCode) errors.push_back("SpecialFont Key '" + code + "' is the same as the Default Language.");
    if (!font || !font->Usable()) errors.push_back("NullReferenceException: '" + code + "' input has null font data.");
  }
  return errors;
}

// Works in two stages. A font error or a missing default locale is written to validationError and
// ends the run with the offered table unchanged. Otherwise the table is rebuilt from the locale
// list: names no longer listed drop out, known ones keep their flag and new ones start as false.
void LanguageConfig::OnValidate() {
  if (std::vector<std::string> errors = SpecialFontErrors(SpecialFonts); !errors.empty()) {
    validationError = Join(errors);
    return;
  }
  if (!GetLocale(DefaultLanguageCode)) {
    validationError = "Default Language Does Not Exist!";
    return;
  }
  validationError = "";
  std::map<std::string, bool> rebuilt;
  for (const std::shared_ptr<Locale>& locale : Locales()) {
    const std::string name = Extensions::Name(locale);
    if (name.empty()) {
      engine::Log::Error(kLogTag, "Locales contain null element, this is not allowed, consider removing them manually.");
      continue;
    }
    // The first locale of a name keeps the entry; later ones are logged and skipped, so the table
    // holds one flag per name.
    if (rebuilt.contains(name)) {
      engine::Log::Error(kLogTag, name + " has already been added, there are duplicate elements inside locales.");
      continue;
    }
    auto old = ActiveLocaleSettings.find(name);
    rebuilt.emplace(name, old != ActiveLocaleSettings.end() && old->second);
  }
  ActiveLocaleSettings = std::move(rebuilt);
  // GetLocale cannot return null here, as the check above returned in that case. This must follow
  // the move, since the reference points into the rebuilt table.
  bool& defaultOffered = ActiveLocaleSettings[GetLocale(DefaultLanguageCode)->name()];
  // The default language has to be offered, because TryConvertLanguageCode and the localizers fall
  // back to it when a code is not.
  if (!defaultOffered) {
    defaultOffered = true;
    engine::Log::Warning(kLogTag, "Default Language Set to Active.");
  }
}

void LanguageConfig::DeclareFields(engine::FieldList<LanguageConfig>& fields) {
  fields.Add("locales", &LanguageConfig::locales)
      .Add("ActiveLocaleSettings", &LanguageConfig::ActiveLocaleSettings)
      .Add("SpecialFonts", &LanguageConfig::SpecialFonts)
      .Add("Md5Hashes", &LanguageConfig::Md5Hashes)
      .Add("DefaultFont", &LanguageConfig::DefaultFont)
      .Add("DefaultLanguageCode", &LanguageConfig::DefaultLanguageCode)
      .Add("validationError", &LanguageConfig::validationError)
      .Add("CheckLanguageChangeAtFocusLoss", &LanguageConfig::CheckLanguageChangeAtFocusLoss);
}

}  // namespace QuillmoorGames::Localization::Scriptables
