/*
 * Builds language paths and preference keys, and answers questions about the active language,
 * without keeping state of its own. The file paths extend the folder paths, and HashKey gives
 * TryGetHash and SetHash the same key, so one finds what the other wrote. The language checks ask
 * Pellinor at each call and so follow a language change.
 */
#include "sdk/localization/models/LocalizationUtility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/scriptables/LanguageConfig.h"

namespace QuillmoorGames::Localization::Models {

namespace {

// Puts the code in place of "{0}": "de" gives "PlayerPrefsLangImported_de". The constant must keep
// its "{0}", because replace throws when find returns npos.
std::string HashKey(std::string_view languageCode) {
  std::string key(LocalizationUtility::PrefLanguageImported);
  key.replace(key.find("{0}"), 3, languageCode);
  return key;
}

// Resumes the search after the inserted text, so a replacement that contained `from` would not be
// replaced again without end. `from` must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string LocalizationUtility::LocalLanguagesFolder() { return engine::Application::streamingAssetsPath() + "/Languages"; }

std::string LocalizationUtility::PersistentLanguagesFolder() { return engine::Application::dataPath() + "/Languages"; }

std::string LocalizationUtility::LocalLanguageFilePath(std::string_view code) {
  return LocalLanguagesFolder() + "/" + std::string(code) + ".txt";
}

std::string LocalizationUtility::PersistentLanguageFilePath(std::string_view code) {
  return PersistentLanguagesFolder() + "/" + std::string(code) + ".txt";
}

bool LocalizationUtility::IsChinese() {
  const std::string& code = Pellinor::ActiveLanguageCode();
  return !code.empty() && code.starts_with("zh-");
}

// Compares whole codes, so a regional form such as "ar-EG" does not match the entry "ar".
bool LocalizationUtility::IsRtlLanguage() {
  const std::vector<std::string>& languages = Scriptables::LanguageConfig::RTLLangugages();
  return std::find(languages.begin(), languages.end(), Pellinor::ActiveLanguageCode()) != languages.end();
}

bool LocalizationUtility::IsFirstLangInitialization() {
  return engine::StoredPreferences::Current().HasKey(PrefFirstLangInitialization);
}

void LocalizationUtility::SetFirstLangInitialization() {
  engine::StoredPreferences::Current().SetInt(PrefFirstLangInitialization, 1);
}

// A key that was never stored reads as "", so a missing hash and a stored empty one both return
// false.
bool LocalizationUtility::TryGetHash(std::string_view languageCode, std::string& md5Hash) {
  md5Hash = engine::StoredPreferences::Current().GetString(HashKey(languageCode), "");
  return !md5Hash.empty();
}

void LocalizationUtility::SetHash(std::string_view languageCode, std::string_view mdHash) {
  engine::StoredPreferences::Current().SetString(HashKey(languageCode), mdHash);
}

void LocalizationUtility::CheckRootDirectory() {
  std::error_code error;
  // The error_code overload reports failure without throwing, and an existing folder is no error.
  // The result is dropped here, so a caller learns of a failure only when it uses the folder.
  std::filesystem::create_directories(PersistentLanguagesFolder(), error);
}

// For two arguments `degree` is 1: the placeholders for 0 and 1 are rewritten and the one for 2
// stays. The first is rewritten whatever the degree. Digits outside braces are not touched, since
// the braces are part of the searched text.
void LocalizationUtility::FixFormattedNumeralsInRtl(std::string& formattedText, int degree) {
  const std::string& code = Pellinor::ActiveLanguageCode();
  if (code != "ar" && code != "ur") return;
  ReplaceAll(formattedText, "{\u0660}", "{0}");
  if (degree > 0) ReplaceAll(formattedText, "{\u0661}", "{1}");
  if (degree >= 2) ReplaceAll(formattedText, "{\u0662}", "{2}");
}

}  // namespace QuillmoorGames::Localization::Models
