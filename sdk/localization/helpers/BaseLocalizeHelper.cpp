/*
 * Carries a localizer through a language change: Change settles which code to load, LoadData of
 * the derived class fetches the texts, and SetActiveLanguage then publishes and stores the code.
 * InitializeDefault and ChangeBySystemLanguage only pick a code and go through Change.
 */
#include "sdk/localization/helpers/BaseLocalizeHelper.h"

#include "platform/engine/StoredPreferences.h"
#include "platform/localization/Locale.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/models/LocalizationUtility.h"

namespace QuillmoorGames::Localization::Helpers {

using Models::LocalizationUtility;

void BaseLocalizeHelper::Inject(std::shared_ptr<BaseLocalizeHelper> helper) { Pellinor::Register(std::move(helper)); }

void BaseLocalizeHelper::Change(const std::string& newLanguage) {
  isInitialized = true;
  // Compares the requested code, before any replacement by the default, so a repeated request for
  // the current language costs no load.
  if (newLanguage == activeLanguage) return;
  std::string language = newLanguage;
  std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config();
  if (config && !config->IsActiveCode(newLanguage)) {
    Utilities::Extensions::Warn(*this, "Selected Language " + newLanguage + " is not among active locales, resetting to default " +
                                           config->DefaultLanguageCode + ".");
    language = config->DefaultLanguageCode;
  }
  if (IsBusy) return;
  IsBusy = true;
  targetLanguage = language;
  // The destructor clears the flag even when LoadData throws; the exception then skips
  // SetActiveLanguage, and the old language stays active and stored.
  struct ClearBusy {
    bool& busy;
    ~ClearBusy() { busy = false; }
  } clearBusy{IsBusy};
  LoadData(targetLanguage);
  SetActiveLanguage(targetLanguage);
}

void BaseLocalizeHelper::ChangeBySystemLanguage(const std::string& systemLanguage) { Change(systemLanguage); }

void BaseLocalizeHelper::InitializeDefault() {
  engine::StoredPreferences& prefs = engine::StoredPreferences::Current();
  if (prefs.HasKey(LocalizationUtility::PrefActiveLanguage)) {
    Change(prefs.GetString(LocalizationUtility::PrefActiveLanguage));
  } else {
    Change(engine::localization::SystemLocaleCode());
  }
}

void BaseLocalizeHelper::SetActiveLanguage(const std::string& language) {
  // Avoids rewriting the preference when a replaced code ends at the language already held, such
  // as "xx" becoming "en" while "en" is active.
  if (language == activeLanguage) return;
  activeLanguage = language;
  engine::StoredPreferences::Current().SetString(LocalizationUtility::PrefActiveLanguage, language);
}

}  // namespace QuillmoorGames::Localization::Helpers
