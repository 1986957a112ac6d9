#pragma once
// LanguageConfig: the localization module's settings ("Config/LanguageConfig"): the languages the
// product knows, which of them are offered, their fonts, the MD5 of each shipped language file and
// the fallback language.
//
//   std::shared_ptr<LanguageConfig> config = Pellinor::Config();
//   config->GetLocale("de");                        // the locale of that code, offered or not
//   config->ActiveLocales();                        // the offered ones, in `locales` order
//   std::string code;
//   config->TryConvertLanguageCode("zh-hans", code); // "zh" when that locale is offered
//
// A language is named by its locale code ("en", "zh-TW") and, in switches and sheets, by the
// English name of its culture. Kept in order by OnValidate (the settings editor runs it): one
// switch per locale, the default language known and switched on, special fonts only for offered
// languages other than the default.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SettingsAsset.h"
#include "platform/localization/Locale.h"
#include "sdk/localization/models/SerializedFontData.h"

namespace QuillmoorGames::Localization::Scriptables {

class LanguageConfig : public engine::SettingsAsset {
 public:
  using Locale = engine::localization::Locale;

  // Every language the product knows, in display order.
  std::vector<engine::AssetRef<Locale>> locales;
  // English name -> whether the language is offered.
  std::map<std::string, bool> ActiveLocaleSettings;
  // Language code -> the font to use instead of the default one.
  Models::FontsByLanguage SpecialFonts;
  // Language code -> MD5 of its language file as it ships (32 lower-case hex digits).
  std::map<std::string, std::string> Md5Hashes;
  std::optional<Models::SerializedFontData> DefaultFont;
  std::string DefaultLanguageCode = "en";
  // The last message of OnValidate; none before it ran.
  std::optional<std::string> validationError;
  // Check the system language again each time the application regains focus.
  bool CheckLanguageChangeAtFocusLoss = false;

  // The right-to-left languages.
  static const std::vector<std::string>& RTLLangugages();

  std::vector<std::shared_ptr<Locale>> Locales() const;
  std::vector<std::shared_ptr<Locale>> ActiveLocales() const;
  // The first locale of `locales`, offered or not, of that code (exact match); none when absent.
  std::shared_ptr<Locale> GetLocale(std::string_view code) const;
  // The same by English name.
  std::shared_ptr<Locale> GetLocaleByName(std::string_view name) const;
  // The English name of the first locale of that code; none when absent.
  std::optional<std::string> GetLanguageNameByCode(std::string_view code) const;
  // Whether an offered locale has exactly that code.
  bool IsActiveCode(std::string_view code) const;
  // `languageCode` as an offered locale's code: itself when offered; a Chinese code as its offered
  // form ("zh-CN", "zh-hans" and other "zh..." -> "zh", "zh-hant" -> "zh-TW"). False when none is
  // offered, with `convertedLanguageCode` = DefaultLanguageCode.
  bool TryConvertLanguageCode(const std::string& languageCode, std::string& convertedLanguageCode) const;

  // As a locale provider: AddLocale adds the locale's switch, off, unless it has one; RemoveLocale
  // removes the switch and says whether it was there.
  void AddLocale(const Locale& locale);
  bool RemoveLocale(const Locale& locale);

  // The special-font rules, for this asset and for a view's own fonts: each offending entry's
  // messages, in key order.
  std::vector<std::string> SpecialFontErrors(const Models::FontsByLanguage& fonts) const;
  // The settings editor's check (see the header comment); sets validationError.
  void OnValidate();

  static void DeclareFields(engine::FieldList<LanguageConfig>& fields);
};

}  // namespace QuillmoorGames::Localization::Scriptables
