#pragma once
// Pellinor: the localization module. It picks the language of the SDK's own texts, keeps every
// localizer on it and tells the localized views when it changes. A process-wide scene singleton
// ("[Pellinor]", kept across scene loads) with an asynchronous start; its settings are
// LanguageConfig.
//
//   Pellinor::SetService("DefaultLocalizeService", BaseLocalizeHelper::Create<DefaultLocalizeService>());
//   std::string title = Pellinor::Get("PrivacyTitle", "Privacy Policy");
//   engine::ScopedConnection watch = Pellinor::OnLanguageChange().Connect([](const std::string& code) { ... });
//   Pellinor::Instance()->ChangeLanguageByCode("de");
//
// Start (once; later calls do nothing): no settings -> Error "LanguageConfig does not exist.",
// FailedToInitialize; no main service -> FailedToInitialize. On the install's first start the
// persistent language folder is emptied. Then the language is chosen (FetchCurrentLanguage, one
// Info line saying why) and changed to; when no locale has that code the default language is
// started instead. Initialized.
//
// The choice: the system language as an offered code (the Chinese forms converted), else as the
// system gives it. The first start takes it; later starts take it when it differs from the one
// recorded under "PrefSystemLanguage" (the first check records it without counting as a change),
// else the language chosen last ("PrefActiveLanguage"), unless no locale has that any more.
//
// A change (InvokeLanguageChange) to the active language does nothing; otherwise every localizer,
// in registration order, changes (a language that is known but not offered is kept as the active
// code while the localizers load the default), and then the main service raises OnLanguageChange
// with the active code. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/core/singletons/AsyncSingletonBehaviour.h"
#include "sdk/localization/helpers/BaseLocalizeHelper.h"
#include "sdk/localization/models/ILocalizeHelper.h"
#include "sdk/localization/models/SerializedFontData.h"
#include "sdk/localization/scriptables/LanguageConfig.h"

namespace QuillmoorGames::Localization {

class Pellinor : public Toskel::AsyncSingletonBehaviour<Pellinor> {
 public:
  using AsyncSingletonBehaviour::Initialize;

  // The settings, loaded on first use; none when the asset is missing.
  static std::shared_ptr<Scriptables::LanguageConfig> Config();

  // Load-time hook before the first scene: the language-file service becomes the main service.
  static void InjectDefault();
  // Registers the main service and starts the singleton. A second one is refused with the Error
  // "Cannot register <name>, localization service has already been initialized."
  static void SetService(const std::string& name, std::shared_ptr<Models::ILocalizeService> service);
  // The main service; none before one registered.
  static const std::shared_ptr<Models::ILocalizeService>& MainService();
  static void SetMainService(std::shared_ptr<Models::ILocalizeService> service);

  // Changes to a known language (offered or not); an unknown code is the Error "Cannot find a
  // <code> in existing locales." and false.
  bool ChangeLanguageByCode(const std::string& languageCode);
  // Changes to the language FetchCurrentLanguage chooses.
  void InitializeDefault();
  std::string FetchCurrentLanguage();
  // Reads the system language into `currentSystemLanguage` (as an offered code when there is
  // one); true when that differs from the one recorded, which is then recorded.
  bool CheckSystemLanguage(std::string& currentSystemLanguage);

  // Switches every localizer to `newLanguage` and raises the event (see the header comment).
  static void InvokeLanguageChange(const std::string& newLanguage);
  // Raises OnLanguageChange with the active code, when anyone listens.
  static void InvokeLanguageChange();
  // Raised with the new code once every localizer has its texts.
  static engine::Sink<void(const std::string&)> OnLanguageChange();
  // The language last changed to; "" before the first change.
  static const std::string& ActiveLanguageCode();

  // The main service's texts; `fallback` while there is no main service.
  static std::string Get(std::string_view key, std::string_view fallback);
  static std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view fallback);
  static std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                  std::string_view fallback);
  static std::string GetFormatted(std::string_view key, std::string_view args0, std::string_view args1,
                                  std::string_view args2, std::string_view fallback);

  // The special font of that language code and true; else the default font (maybe none) and false.
  static bool TryGetSpecialFontAsset(const std::string& languageName,
                                     std::optional<Models::SerializedFontData>& specialFontData);

  std::vector<std::shared_ptr<engine::localization::Locale>> ActiveLocales() const;
  // Every localizer made so far, in the order they were made; they stay for the process.
  static const std::vector<std::shared_ptr<Helpers::BaseLocalizeHelper>>& ActiveHelpers();
  // Adds a localizer (BaseLocalizeHelper::Create does).
  static void Register(std::shared_ptr<Helpers::BaseLocalizeHelper> helper);

 protected:
  void Initialize(SetResult setResult) override;
  void OnAppFocus(bool focused) override;

 private:
  void ChangeToFetchedLanguage();
};

}  // namespace QuillmoorGames::Localization
