#pragma once
// LocalizationUtility: the module's stored-preference keys, its language folders and files, and
// small questions about the active language.
//
// Language files: LocalLanguageFilePath(code) is the shipped file in the streaming assets,
// PersistentLanguageFilePath(code) the working copy in the persistent-data folder that the main
// service reads; "PlayerPrefsLangImported_<code>" holds the MD5 the copy was made from.

#include <string>
#include <string_view>

namespace QuillmoorGames::Localization::Models {

class LocalizationUtility {
 public:
  // The last language any localizer switched to.
  static constexpr std::string_view PrefActiveLanguage = "PrefActiveLanguage";
  // The system language last recorded (as its offered code).
  static constexpr std::string_view PrefSystemLanguage = "PrefSystemLanguage";
  // {0}: a language code; the MD5 its working copy was imported for.
  static constexpr std::string_view PrefLanguageImported = "PlayerPrefsLangImported_{0}";
  // Present once the persistent language folder was reset at the first start.
  static constexpr std::string_view PrefFirstLangInitialization = "PlayerPrefsFirstLangInitialization";

  static std::string LocalLanguagesFolder();
  static std::string PersistentLanguagesFolder();
  static std::string LocalLanguageFilePath(std::string_view code);
  static std::string PersistentLanguageFilePath(std::string_view code);

  // The active language is Chinese ("zh-..."), right to left ("ar", "he", "ur").
  static bool IsChinese();
  static bool IsRtlLanguage();

  static bool IsFirstLangInitialization();
  static void SetFirstLangInitialization();
  // The MD5 the copy of `languageCode` was imported for, "" when none; true when there is one.
  static bool TryGetHash(std::string_view languageCode, std::string& md5Hash);
  static void SetHash(std::string_view languageCode, std::string_view mdHash);
  // Makes the persistent language folder when it is missing.
  static void CheckRootDirectory();

  // In Arabic and Urdu only: the Arabic-Indic placeholders "{٠}", and with degree > 0 "{١}", with
  // degree >= 2 "{٢}", become "{0}", "{1}", "{2}". Callers pass their argument count minus one.
  static void FixFormattedNumeralsInRtl(std::string& formattedText, int degree);
};

}  // namespace QuillmoorGames::Localization::Models
