#pragma once
// DataConsentLocalizedView: fills the default consent popup's texts from its localization data
// store, in the active language: the heading, the consent paragraph with the product name, the age
// limit, the company name and the two highlighted links "privacy" and "terms", and the button.
//
// With the consent settings' UseNativeTexts the paragraph is "NativeConsentParagraph" formatted
// with {0} product, {1} privacy link, {2} terms link, and the button reads "OK"; otherwise it is
// "DataConsentParagraph", two newlines and "DataConsentCheck", formatted with {0} privacy link,
// {1} terms link, {2} company, {3} age limit, and the button reads "ConfirmAndPlay". When any part
// the paragraph needs is missing, the paragraph is left as the template has it. A broken format is
// Fatal "Format error in: <check text>" on the consent module's logger, and the texts stay.

#include <string>
#include <string_view>

#include "platform/engine/BuiltinResources.h"
#include "platform/ui/Text.h"
#include "sdk/localization/LocalizedViewBase.h"
#include "sdk/localization/scriptables/BaseDataStore.h"

namespace QuillmoorGames::DataUsageConsent {

class DataConsentLocalizedView : public Localization::LocalizedViewBase {
 public:
  static constexpr std::string_view highlightFormat = "<link=\"{0}\"><color=#00C000><b>{1}</b></color></link>";

  engine::AssetRef<Localization::Scriptables::BaseDataStore> dataStore;
  engine::Ref<engine::ui::Text> ThanksForDownloadingText;
  engine::Ref<engine::ui::Text> DataConsentCheckText;
  engine::Ref<engine::ui::Text> ConfirmAndPlayText;

  std::string dataConsentCheckMainText;
  std::string dataConsentParagraph;
  std::string dataConsentParagraphNew;
  std::string dataConsentCheckPpPart = "Privacy Policy";
  std::string dataConsentCheckTosPart = "Terms of Service";

  // The settings editor's check of the template's references.
  void OnValidate() override;

  static void DeclareFields(engine::FieldList<DataConsentLocalizedView>& fields);

 protected:
  void Initialize() override;
  void OnFontChange(const Localization::Models::SerializedFontData& fontData) override;
  void OnLanguageChange() override;

 private:
  std::string Text(std::string_view key) const;
};

}  // namespace QuillmoorGames::DataUsageConsent
