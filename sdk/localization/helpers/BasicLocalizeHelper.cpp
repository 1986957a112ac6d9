/*
 * Answers text lookups straight from the data store. TryGet makes the language choice, Get adds
 * the caller's fallback, and the GetFormatted overloads pack their arguments for Formatted, which
 * builds on Get. Since nothing is cached, a new store or a new activeLanguage takes effect at the
 * next lookup.
 */
#include "sdk/localization/helpers/BasicLocalizeHelper.h"

#include "sdk/core/logging/LogExtensions.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/detail/Formatting.h"
#include "sdk/localization/models/LocalizationUtility.h"

namespace QuillmoorGames::Localization::Helpers {

// Leaves `value` untouched when it returns false. With default "en" and active language "fr", a
// key that has only an "en" text gives the "en" text and true. A key whose stored text is empty
// still counts as found, so Get returns that empty text and not the fallback.
bool BasicLocalizeHelper::TryGet(std::string_view key, std::string& value) const {
  if (!dataStore_) return false;
  auto entry = dataStore_->Data.find(std::string(key));
  if (entry == dataStore_->Data.end()) return false;
  const Scriptables::TextsByLanguage& texts = entry->second;
  if (auto text = texts.find(activeLanguage); text != texts.end()) {
    value = text->second;
    return true;
  }
  std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config();
  // With the default language active, the lookup above has already missed that same entry, so a
  // second one could not succeed.
  if (!config || activeLanguage == config->DefaultLanguageCode) return false;
  if (auto text = texts.find(config->DefaultLanguageCode); text != texts.end()) {
    value = text->second;
    return true;
  }
  return false;
}

std::string BasicLocalizeHelper::Get(std::string_view key, std::string_view fallback) const {
  std::string value;
  return TryGet(key, value) ? value : std::string(fallback);
}

// Get has already put in `fallback` for a missing key, so `text` may be the fallback itself. The
// numeral fix changes only this copy; `fallback` goes on to FormatOrFallback as the caller wrote
// it.
std::string BasicLocalizeHelper::Formatted(std::string_view key, std::string_view fallback,
                                           Utilities::FormatArgs args) const {
  std::string text = Get(key, fallback);
  // Turns the argument count into the highest placeholder index: two arguments give 1, so "{0}"
  // and "{1}" are handled and "{2}" is left alone.
  Models::LocalizationUtility::FixFormattedNumeralsInRtl(text, static_cast<int>(args.size()) - 1);
  return detail::FormatOrFallback(text, fallback, args,
                                  [&](const std::string& error) { Utilities::Extensions::Error(*this, error); });
}

std::string BasicLocalizeHelper::GetFormatted(std::string_view key, std::string_view args0,
                                              std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0);
}

std::string BasicLocalizeHelper::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                              std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0,
                                   args1);
}

std::string BasicLocalizeHelper::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                              std::string_view args2, std::string_view fallback) const {
  return Utilities::WithFormatArgs([&](Utilities::FormatArgs args) { return Formatted(key, fallback, args); }, args0,
                                   args1, args2);
}

// With no texts to fetch, the switch happens when Change sets activeLanguage after this returns,
// as TryGet looks texts up by that code.
void BasicLocalizeHelper::LoadData(const std::string& /*targetLanguageCode*/) { IsBusy = false; }

}  // namespace QuillmoorGames::Localization::Helpers
