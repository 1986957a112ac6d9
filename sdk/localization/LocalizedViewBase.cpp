/*
 * Drives a view through enabling, language changes and font choice, and leaves the actual drawing
 * to the subclass hooks. Both an enabling and a language signal set activeLanguage first, then
 * call OnLanguageChange and CheckFontChange, which reads that field.
 */
#include "sdk/localization/LocalizedViewBase.h"

#include "sdk/core/logging/LogExtensions.h"
#include "sdk/localization/Pellinor.h"

namespace QuillmoorGames::Localization {

void LocalizedViewBase::OnEnabled() {
  if (!isInitialized) {
    // Set before the call, so an enabling from inside Initialize does not run it again.
    isInitialized = true;
    Initialize();
  }
  // Connected before the localizer is checked, so a view enabled too early still hears the next
  // language change.
  languageChange_ = Pellinor::OnLanguageChange().Connect([this](const std::string& code) { CheckLanguageChange(code); });
  if (!localizer) {
    Utilities::Extensions::Error(this, "localizer is null.");
    return;
  }
  activeLanguage = localizer->ActiveLanguage();
  OnLanguageChange();
  CheckFontChange();
}

void LocalizedViewBase::OnDisabled() { languageChange_.Disconnect(); }

void LocalizedViewBase::CheckLanguageChange(const std::string& newLanguage) {
  activeLanguage = newLanguage;
  OnLanguageChange();
  CheckFontChange();
}

void LocalizedViewBase::CheckFontChange() {
  std::optional<Models::SerializedFontData> font;
  std::optional<std::string> key;
  if (auto own = _overridenSpecialFontData.find(activeLanguage); own != _overridenSpecialFontData.end()) {
    // An own entry without a record stops here; the settings' font is not tried.
    if (!own->second) return;
    font = own->second;
    key = activeLanguage;
  } else if (Pellinor::TryGetSpecialFontAsset(activeLanguage, font)) {
    if (!font) return;
    key = activeLanguage;
  } else if (!font) {
    // Here the settings had no special font and font holds the default one, if there is one; key
    // stays unset.
    return;
  }
  // With a special font for "ja" only: "en" at the start gives no key, equal to the initial state,
  // so the design font stays. "ja" differs and is applied; back at "en" the unset key differs from
  // "ja" and the default font is applied.
  if (key == activeFontLanguage) return;
  activeFontLanguage = key;
  if (font->Usable()) {
    OnFontChange(*font);
  } else {
    Utilities::Extensions::Error(this, "Font Asset or Material is null.");
  }
}

void LocalizedViewBase::OnValidate() {
  std::shared_ptr<Scriptables::LanguageConfig> config = Pellinor::Config();
  std::vector<std::string> errors;
  if (config) errors = config->SpecialFontErrors(_overridenSpecialFontData);
  if (errors.empty()) {
    validationError.reset();
    return;
  }
  std::string joined;
  // The separator goes in front of every error but the first.
  for (const std::string& error : errors) joined += (joined.empty() ? "" : "\n") + error;
  validationError = joined;
}

void LocalizedViewBase::DeclareFields(engine::FieldList<LocalizedViewBase>& fields) {
  fields.Add("_overridenSpecialFontData", &LocalizedViewBase::_overridenSpecialFontData);
}

}  // namespace QuillmoorGames::Localization
