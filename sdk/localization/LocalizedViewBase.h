#pragma once
// LocalizedViewBase: a scene component that shows its texts in the active language while it is
// enabled, and switches its font when the language needs another one.
//
// Each enabling: the first time, Initialize() (the subclass sets its localizer there); then it
// listens to Pellinor::OnLanguageChange until it is disabled, and refreshes at once: the
// localizer's language, OnLanguageChange(), CheckFontChange(). So a change made while it was
// disabled shows at the next enabling. Without a localizer it logs the Error "localizer is null."
// (on the logger of its scene object) and does not refresh.
//
// The font (CheckFontChange): the view's own font for the language wins, else the settings'
// special font of the language, else the default font (with no language key). A missing record
// ends the check. The same key as the font it carries changes nothing, so a view keeps its design
// font until a language with a special font comes, and a font is applied once. A record without
// font or material is the Error "Font Asset or Material is null." (the key is taken all the same).

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/base/Signal.h"
#include "sdk/localization/models/ILocalizeHelper.h"
#include "sdk/localization/models/SerializedFontData.h"

namespace QuillmoorGames::Localization {

class LocalizedViewBase : public engine::Component {
 public:
  // The language-change listener.
  void CheckLanguageChange(const std::string& newLanguage);
  void CheckFontChange();

  const std::string& shownLanguage() const { return activeLanguage; }
  // The language whose special font the view carries; none while it carries its design or the
  // default font.
  const std::optional<std::string>& fontLanguage() const { return activeFontLanguage; }
  // The view's own fonts by language code, ahead of the settings' special fonts.
  Models::FontsByLanguage& overridenSpecialFontData() { return _overridenSpecialFontData; }
  const std::optional<std::string>& ValidationError() const { return validationError; }

  // The settings editor's check of the view's own fonts (LanguageConfig's special-font rules).
  virtual void OnValidate();

  static void DeclareFields(engine::FieldList<LocalizedViewBase>& fields);

 protected:
  virtual void Initialize() = 0;
  virtual void OnFontChange(const Models::SerializedFontData& fontData) = 0;
  virtual void OnLanguageChange() = 0;

  void OnEnabled() override;
  void OnDisabled() override;

  bool isInitialized = false;
  std::shared_ptr<Models::ILocalizeHelper> localizer;
  std::optional<std::string> validationError;
  std::string activeLanguage;
  std::optional<std::string> activeFontLanguage;
  Models::FontsByLanguage _overridenSpecialFontData;

 private:
  engine::ScopedConnection languageChange_;
};

}  // namespace QuillmoorGames::Localization
