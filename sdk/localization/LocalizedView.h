#pragma once
// LocalizedView: fills text widgets by key from the main localizer (or the one a subclass sets),
// and keeps each key's current text in an observable value that others may follow.
//
//   view->localizedTexts["Title"] = titleText;        // set up with the scene
//   view->Subscribe("Title", [](bool init, const std::string& text) { ... });
//
// Initialize: every key of localizedTexts gets a value that writes into its widget. Set(key) starts
// a key's value with the localizer's text ("" when it has none); a key already set is the Warn
// "<key> already exists." and changes nothing. A language change gives each key the new text when
// the localizer has one (a key missing in the new language keeps its text); followers hear only
// real changes. A font change gives every widget the font and its material.
// Subscribe and Unsubscribe on an unknown key are the Error "<key> does not exist.", Remove the
// Warn.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"
#include "sdk/core/Subject.h"
#include "sdk/localization/LocalizedViewBase.h"

namespace QuillmoorGames::Localization {

class LocalizedView : public LocalizedViewBase {
 public:
  using TextCallback = Toskel::Subject<std::string>::SubscriptionCallback;

  // Key -> the text widget that shows it.
  std::map<std::string, engine::Ref<engine::ui::Text>> localizedTexts;

  // The view's localizer, else the main one (kept once taken).
  const std::shared_ptr<Models::ILocalizeHelper>& Localizer();

  void Set(const std::string& key, TextCallback callback);
  engine::Connection Subscribe(const std::string& key, TextCallback callback);
  template <class Object, class Method>
  engine::Connection Subscribe(const std::string& key, Object* object, Method method) {
    if (Toskel::Subject<std::string>* subject = Find(key, true)) return subject->Subscribe(object, method);
    return {};
  }
  template <class Object, class Method>
  void Unsubscribe(const std::string& key, Object* object, Method method) {
    if (Toskel::Subject<std::string>* subject = Find(key, true)) subject->Unsubscribe(object, method);
  }
  void Remove(const std::string& key);

  // The current text of a key; none for a key without a value.
  const std::string* TextOf(const std::string& key) const;

  static void DeclareFields(engine::FieldList<LocalizedView>& fields);

 protected:
  void Initialize() override;
  void OnFontChange(const Models::SerializedFontData& fontData) override;
  void OnLanguageChange() override;

 private:
  // The key's value; none (and the Error when `complain`) for an unknown key.
  Toskel::Subject<std::string>* Find(const std::string& key, bool complain);

  std::map<std::string, std::unique_ptr<Toskel::Subject<std::string>>> subjects;
};

}  // namespace QuillmoorGames::Localization
