/*
 * Holds the active language, the main service and the list of localizers in one shared state, and
 * carries a language change through them. A code comes from the system or the stored preferences,
 * is checked against the locales by ChangeLanguageByCode, and goes to InvokeLanguageChange, which
 * changes each registered localizer and then tells the main service. The service answers through
 * the overload without a code, which emits the signal, so listeners are called after the
 * localizers. Initialization needs both the config and a main service; static lookups work without
 * either and give the fallback.
 */
#include "sdk/localization/Pellinor.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/StoredPreferences.h"
#include "platform/localization/Locale.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/localization/DefaultLocalizeService.h"
#include "sdk/localization/models/LocalizationUtility.h"

namespace QuillmoorGames::Localization {

using Models::LocalizationUtility;
using Toskel::InitializationResult;

namespace {

// The state behind the static functions, which therefore work without a Pellinor instance.
// mainService is null until one is set, and activeLanguageCode is empty until the first change.
struct PellinorState {
  engine::Signal<void(const std::string&)> languageChanged;
  std::vector<std::shared_ptr<Helpers::BaseLocalizeHelper>> helpers;
  std::shared_ptr<Models::ILocalizeService> mainService;
  // Tells "not looked for yet" from "looked for and not found", so a missing config is not loaded
  // again at each call.
  bool configLoaded = false;
  std::shared_ptr<Scriptables::LanguageConfig> config;
  std::string activeLanguageCode;
};

PellinorState& Shared() { return Toskel::ClassState<PellinorState>::Get(); }

}  // namespace

std::shared_ptr<Scriptables::LanguageConfig> Pellinor::Config() {
  PellinorState& state = Shared();
  if (!state.configLoaded) {
    state.config = Toskel::QVUtility::LoadConfig<Scriptables::LanguageConfig>();
    state.configLoaded = true;
  }
  return state.config;
}

void Pellinor::InjectDefault() {
  SetService("DefaultLocalizeService", Helpers::BaseLocalizeHelper::Create<DefaultLocalizeService>());
}

// The first service wins; a later one is dropped, with an Error if there is an instance to log on.
// Without an instance the service is only stored, and initialization is not started from here.
void Pellinor::SetService(const std::string& name, std::shared_ptr<Models::ILocalizeService> service) {
  Pellinor* instance = Instance();
  if (Shared().mainService) {
    if (instance) {
      Utilities::Extensions::Error(instance, "Cannot register " + name + ", localization service has already been initialized.");
    }
    return;
  }
  // Stored before Initialize runs, which fails without a main service.
  Shared().mainService = std::move(service);
  if (!instance) return;
  Utilities::Extensions::Debug(instance, name + " is registered as sole service Pellinor");
  instance->Initialize();
}

const std::shared_ptr<Models::ILocalizeService>& Pellinor::MainService() { return Shared().mainService; }

// Replaces the service without the check in SetService and without starting initialization; null
// clears it.
void Pellinor::SetMainService(std::shared_ptr<Models::ILocalizeService> service) { Shared().mainService = std::move(service); }

// Reports through setResult once on each path, except when already ready, where it returns without
// calling it.
void Pellinor::Initialize(SetResult setResult) {
  if (IsReady()) return;
  if (!Config()) {
    Utilities::Extensions::Error(this, "LanguageConfig does not exist.");
    setResult(InitializationResult::FailedToInitialize);
    return;
  }
  if (!MainService()) {
    setResult(InitializationResult::FailedToInitialize);
    return;
  }
  // Clears the language copies left on the device, then sets the mark. This comes before the
  // language is chosen, so that localizers loading their files start from an empty folder. Digests
  // are not touched here; DefaultLocalizeService copes because it also checks that the copy
  // exists.
  if (!LocalizationUtility::IsFirstLangInitialization()) {
    std::error_code ignored;
    std::filesystem::remove_all(LocalizationUtility::PersistentLanguagesFolder(), ignored);
    std::filesystem::create_directories(LocalizationUtility::PersistentLanguagesFolder(), ignored);
    LocalizationUtility::SetFirstLangInitialization();
  }
  // Done before success is reported, so whoever receives Initialized finds the language already
  // chosen.
  ChangeToFetchedLanguage();
  setResult(InitializationResult::Initialized);
}

void Pellinor::ChangeToFetchedLanguage() {
  // A system language no locale has would leave every localizer without texts: start the default.
  if (!ChangeLanguageByCode(FetchCurrentLanguage())) ChangeLanguageByCode(Config()->DefaultLanguageCode);
}

void Pellinor::InitializeDefault() { ChangeToFetchedLanguage(); }

// An unknown code leaves the active language as it was. True means the code has a locale, also
// when it was already active and nothing had to change.
bool Pellinor::ChangeLanguageByCode(const std::string& languageCode) {
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  if (!config || !config->GetLocale(languageCode)) {
    Utilities::Extensions::Error(this, "Cannot find a " + languageCode + " in existing locales.");
    return false;
  }
  InvokeLanguageChange(languageCode);
  return true;
}

// A newly changed system language beats the stored choice. With "de" stored and the system
// recorded as "en", a system now at "fr" gives "fr", while one still at "en" gives "de".
std::string Pellinor::FetchCurrentLanguage() {
  std::string current;
  // Called before any return because it also records the system language for the next comparison.
  const bool systemChanged = CheckSystemLanguage(current);
  engine::StoredPreferences& prefs = engine::StoredPreferences::Current();
  if (!prefs.HasKey(LocalizationUtility::PrefActiveLanguage)) {
    Utilities::Extensions::Info(this, "The first entry: Language is set to System Language " + current);
    return current;
  }
  if (systemChanged) {
    Utilities::Extensions::Info(this, "Language is set to new System Language " + current);
    return current;
  }
  const std::string cached = prefs.GetString(LocalizationUtility::PrefActiveLanguage);
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  // A stored code can lose its locale when the config changes; the system language then takes
  // over.
  if (!config || !config->GetLocale(cached)) {
    Utilities::Extensions::Error(this, "Language is set to new System Language " + current + " because " + cached +
                                           " is not present in locales.");
    return current;
  }
  Utilities::Extensions::Info(this, "Language is set to Cached Language " + cached);
  return cached;
}

// True only when the system language differs from the one recorded earlier. The new one is
// recorded at once, so a change is reported a single time and the caller has to act on it.
bool Pellinor::CheckSystemLanguage(std::string& currentSystemLanguage) {
  currentSystemLanguage = engine::localization::SystemLocaleCode();
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  std::string converted;
  // With no conversion the raw system code stays in the output and nothing is recorded.
  if (!config || !config->TryConvertLanguageCode(currentSystemLanguage, converted)) return false;
  engine::StoredPreferences& prefs = engine::StoredPreferences::Current();
  // Read before SetString below, which would make both the test and the comparison meaningless.
  const bool recorded = prefs.HasKey(LocalizationUtility::PrefSystemLanguage);
  const std::string last = prefs.GetString(LocalizationUtility::PrefSystemLanguage);
  // The offered code also when nothing changed: the raw form ("zh-hans") names no locale.
  currentSystemLanguage = converted;
  if (recorded && last == converted) return false;
  prefs.SetString(LocalizationUtility::PrefSystemLanguage, converted);
  // The first check has nothing to differ from: it records the language without counting a change.
  return recorded;
}

void Pellinor::InvokeLanguageChange(const std::string& newLanguage) {
  PellinorState& state = Shared();
  // Choosing the active language again reloads nothing and emits nothing.
  if (newLanguage == state.activeLanguageCode) return;
  // Set before the localizers change, so ActiveLanguageCode already gives the new code while they
  // load.
  state.activeLanguageCode = newLanguage;
  // A snapshot: a localizer made while the others change follows from the next change.
  const std::vector<std::shared_ptr<Helpers::BaseLocalizeHelper>> helpers = state.helpers;
  for (const std::shared_ptr<Helpers::BaseLocalizeHelper>& helper : helpers) helper->Change(state.activeLanguageCode);
  // The local pointer keeps the service alive through the call even if it is replaced meanwhile.
  // Without a main service no signal is sent from here.
  if (std::shared_ptr<Models::ILocalizeService> main = state.mainService) main->InvokeLanguageChangeWhenReady();
}

void Pellinor::InvokeLanguageChange() {
  PellinorState& state = Shared();
  if (state.languageChanged.empty()) return;
  // A copy, because a listener may change the language while the signal is being emitted, and the
  // others should still get the code it started with.
  const std::string code = state.activeLanguageCode;
  state.languageChanged.Emit(code);
}

engine::Sink<void(const std::string&)> Pellinor::OnLanguageChange() { return Shared().languageChanged; }

const std::string& Pellinor::ActiveLanguageCode() { return Shared().activeLanguageCode; }

std::string Pellinor::Get(std::string_view key, std::string_view fallback) {
  const std::shared_ptr<Models::ILocalizeService>& main = Shared().mainService;
  return main ? main->Get(key, fallback) : std::string(fallback);
}

// Without a service the fallback comes back unformatted, so "Level {0}" keeps its "{0}"; the two
// longer overloads do the same.
std::string Pellinor::GetFormatted(std::string_view key, std::string_view args0, std::string_view fallback) {
  const std::shared_ptr<Models::ILocalizeService>& main = Shared().mainService;
  return main ? main->GetFormatted(key, args0, fallback) : std::string(fallback);
}

std::string Pellinor::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                   std::string_view fallback) {
  const std::shared_ptr<Models::ILocalizeService>& main = Shared().mainService;
  return main ? main->GetFormatted(key, args0, args1, fallback) : std::string(fallback);
}

std::string Pellinor::GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                   std::string_view args2, std::string_view fallback) {
  const std::shared_ptr<Models::ILocalizeService>& main = Shared().mainService;
  return main ? main->GetFormatted(key, args0, args1, args2, fallback) : std::string(fallback);
}

// True means the config has an entry for the language, even if that entry holds no record. False
// gives the default font, or nothing without a config; CheckFontChange uses the difference to
// decide whether the font counts as the language's own.
bool Pellinor::TryGetSpecialFontAsset(const std::string& languageName,
                                      std::optional<Models::SerializedFontData>& specialFontData) {
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  if (!config) {
    specialFontData.reset();
    return false;
  }
  if (auto found = config->SpecialFonts.find(languageName); found != config->SpecialFonts.end()) {
    specialFontData = found->second;
    return true;
  }
  specialFontData = config->DefaultFont;
  return false;
}

std::vector<std::shared_ptr<engine::localization::Locale>> Pellinor::ActiveLocales() const {
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  return config ? config->ActiveLocales() : std::vector<std::shared_ptr<engine::localization::Locale>>{};
}

// The live list, not a snapshot: a Register call during a loop over it can invalidate the
// iteration.
const std::vector<std::shared_ptr<Helpers::BaseLocalizeHelper>>& Pellinor::ActiveHelpers() { return Shared().helpers; }

// Only adds to the list, which shares ownership. The current language is not passed on here, and a
// localizer registered twice is changed twice.
void Pellinor::Register(std::shared_ptr<Helpers::BaseLocalizeHelper> helper) { Shared().helpers.push_back(std::move(helper)); }

void Pellinor::OnAppFocus(bool focused) {
  // Acts when the focus returns, the moment at which the user may have changed the system language
  // elsewhere.
  if (!focused) return;
  std::shared_ptr<Scriptables::LanguageConfig> config = Config();
  if (!config || !config->CheckLanguageChangeAtFocusLoss) return;
  std::string code;
  if (!CheckSystemLanguage(code)) return;
  ChangeLanguageByCode(code);
  Utilities::Extensions::Info(this, "Language is set to new System Language " + code + " on focus lost.");
}

}  // namespace QuillmoorGames::Localization
