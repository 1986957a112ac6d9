/*
 * Keeps one observable text per key and writes it into the widgets bound to that key. Initialize
 * takes the main localizer and calls Set for each bound widget, which creates the key's value and
 * subscribes the widget's writer to it. Later language changes only push new texts into those
 * values, and the writers carry them to the widgets.
 */
#include "sdk/localization/LocalizedView.h"

#include "sdk/core/logging/LogExtensions.h"
#include "sdk/localization/Pellinor.h"

namespace QuillmoorGames::Localization {

// May return null while no main service is set; the next call then asks again.
const std::shared_ptr<Models::ILocalizeHelper>& LocalizedView::Localizer() {
  if (!localizer) localizer = Pellinor::MainService();
  return localizer;
}

void LocalizedView::Initialize() {
  // Replaces a localizer set earlier, so a subclass with its own has to assign it after calling
  // this.
  localizer = Pellinor::MainService();
  for (const auto& [key, widget] : localizedTexts) {
    // The callback holds its own copy of the reference and resolves it at each call, because the
    // value can outlive the widget.
    engine::Ref<engine::ui::Text> text = widget;
    Set(key, [text](bool, const std::string& value) {
      if (engine::ui::Text* shown = text.get()) shown->setText(value);
    });
  }
}

void LocalizedView::Set(const std::string& key, TextCallback callback) {
  if (subjects.contains(key)) {
    Utilities::Extensions::Warn(this, key + " already exists.");
    return;
  }
  const std::shared_ptr<Models::ILocalizeHelper>& source = Localizer();
  // Without a localizer the key still gets a value, "", so it can be followed and filled at a
  // later language change.
  subjects.emplace(key, std::make_unique<Toskel::Subject<std::string>>(source ? source->Get(key, "") : std::string()));
  if (callback) Subscribe(key, std::move(callback));
}

engine::Connection LocalizedView::Subscribe(const std::string& key, TextCallback callback) {
  if (Toskel::Subject<std::string>* subject = Find(key, true)) return subject->Subscribe(std::move(callback));
  return {};
}

// Destroys the key's value, so a pointer taken from TextOf for that key must not be used
// afterwards.
void LocalizedView::Remove(const std::string& key) {
  if (subjects.erase(key) == 0) Utilities::Extensions::Warn(this, key + " does not exist.");
}

const std::string* LocalizedView::TextOf(const std::string& key) const {
  auto found = subjects.find(key);
  return found != subjects.end() ? &found->second->Value() : nullptr;
}

Toskel::Subject<std::string>* LocalizedView::Find(const std::string& key, bool complain) {
  auto found = subjects.find(key);
  if (found != subjects.end()) return found->second.get();
  if (complain) Utilities::Extensions::Error(this, key + " does not exist.");
  return nullptr;
}

void LocalizedView::OnLanguageChange() {
  const std::shared_ptr<Models::ILocalizeHelper>& source = Localizer();
  if (!source) return;
  // One buffer for all keys; it is read only when TryGet succeeded, so the text of one key does
  // not leak into the next.
  std::string text;
  for (auto& [key, subject] : subjects) {
    if (source->TryGet(key, text)) subject->SetValue(text);
  }
}

void LocalizedView::OnFontChange(const Models::SerializedFontData& fontData) {
  for (const auto& [key, widget] : localizedTexts) {
    if (engine::ui::Text* text = widget.get()) {
      text->setFont(fontData.FontAsset);
      text->setFontMaterial(fontData.FontMaterial);
    }
  }
}

void LocalizedView::DeclareFields(engine::FieldList<LocalizedView>& fields) {
  fields.Base<LocalizedViewBase>().Add("localizedTexts", &LocalizedView::localizedTexts);
}

}  // namespace QuillmoorGames::Localization
