/*
 * Fills the consent popup with localized text and fonts. Initialize creates the localizer from
 * which Text reads, so it has to run before a language change can find any text. OnLanguageChange
 * reads the raw texts, formats the privacy and terms links, and puts these into one of two
 * paragraphs, chosen by the settings. OnFontChange gives the same three text elements their font,
 * and OnValidate reports references that are not set.
 */
#include "sdk/consent/views/DataConsentLocalizedView.h"

#include <memory>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/CompositeFormat.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/localization/helpers/BasicLocalizeHelper.h"

namespace QuillmoorGames::DataUsageConsent {

namespace {

// The localization keys, named as they read.
constexpr std::string_view ThanksForDownloading = "ThanksForDownloading";
constexpr std::string_view NativeConsentParagraph = "NativeConsentParagraph";
constexpr std::string_view DataConsentParagraph = "DataConsentParagraph";
constexpr std::string_view DataConsentCheck = "DataConsentCheck";
constexpr std::string_view DataConsentCheckPP = "DataConsentCheckPP";
constexpr std::string_view DataConsentCheckToS = "DataConsentCheckToS";
constexpr std::string_view ConfirmAndPlay = "ConfirmAndPlay";
constexpr std::string_view OK = "OK";

// Shares the manager's logger name, so the popup's messages appear under the consent module.
std::shared_ptr<Utilities::Logger> ConsentLog() { return Utilities::LogManager::GetLogger("DataUsageConsentManager"); }

// `format` filled from `args`; throws with the fault when it is broken.
template <class... Args>
std::string Checked(std::string_view format, const Args&... args) {
  return Utilities::WithFormatArgs(
      [format](Utilities::FormatArgs list) {
        std::string out;
        std::string error;
        // Turns the formatter's error text into an exception, so that one catch in
        // OnLanguageChange covers every format used there.
        if (!Utilities::TryAppendFormat(out, format, list, error)) throw std::runtime_error(error);
        return out;
      },
      args...);
}

}  // namespace

// Gives an empty string both when there is no localizer and when the key is not found;
// OnLanguageChange relies on this to spot missing texts.
std::string DataConsentLocalizedView::Text(std::string_view key) const {
  std::string text;
  if (localizer && localizer->TryGet(key, text)) return text;
  return {};
}

void DataConsentLocalizedView::Initialize() {
  // One localizer per popup, registered with Pellinor for the run.
  auto helper = Localization::Helpers::BaseLocalizeHelper::Create<Localization::Helpers::BasicLocalizeHelper>(dataStore.get());
  // Set up before the move, since `helper` no longer owns the localizer afterwards.
  helper->InitializeDefault();
  localizer = std::move(helper);
}

void DataConsentLocalizedView::OnLanguageChange() {
  std::shared_ptr<DataUsageConsentConfig> config = DataUsageConsentManager::Config();
  // Without settings the native texts are used. The age goes only into the other paragraph, so its
  // default does not show in that case.
  const bool useNativeTexts = config ? config->UseNativeTexts : true;
  const int ageRestriction = config ? config->AgeRestriction : 16;
  // The heading and the button are set before the completeness check below, so they follow the
  // language even when a consent text is missing.
  if (engine::ui::Text* heading = ThanksForDownloadingText.get()) heading->setText(Text(ThanksForDownloading));
  if (engine::ui::Text* button = ConfirmAndPlayText.get()) button->setText(Text(useNativeTexts ? OK : ConfirmAndPlay));

  dataConsentCheckMainText = Text(DataConsentCheck);
  dataConsentCheckPpPart = Text(DataConsentCheckPP);
  dataConsentCheckTosPart = Text(DataConsentCheckToS);
  dataConsentParagraph = Text(DataConsentParagraph);
  dataConsentParagraphNew = Text(NativeConsentParagraph);
  // A missing part leaves the paragraph on screen as it was, rather than showing a consent text
  // with gaps. All four are needed here, whichever paragraph is used.
  if (dataConsentCheckMainText.empty() || dataConsentCheckPpPart.empty() || dataConsentCheckTosPart.empty() ||
      dataConsentParagraph.empty()) {
    return;
  }
  // The native paragraph is the one shown with UseNativeTexts: without it, the template's stays too.
  if (useNativeTexts && dataConsentParagraphNew.empty()) return;
  // Each paragraph is formatted in full before its setText, so a broken format in a translation
  // ends in a log entry and leaves the shown paragraph unchanged.
  try {
    // Argument 0 is the link's id and argument 1 the localized words shown for it. The finished
    // links then serve as arguments of the paragraph.
    const std::string privacyLink = Checked(highlightFormat, "privacy", dataConsentCheckPpPart);
    const std::string termsLink = Checked(highlightFormat, "terms", dataConsentCheckTosPart);
    const std::string product = engine::Application::productName();
    if (useNativeTexts) {
      // Placeholders here are {0} product, {1} privacy link and {2} terms link. The field is
      // overwritten with the filled text; the next language change reads the raw one again.
      dataConsentParagraphNew = Checked(dataConsentParagraphNew, product, privacyLink, termsLink);
      if (engine::ui::Text* paragraph = DataConsentCheckText.get()) paragraph->setText(dataConsentParagraphNew);
      if (engine::ui::Text* button = ConfirmAndPlayText.get()) button->setText(Text(OK));
    } else {
      // The numbering differs from the native paragraph: {0} privacy link, {1} terms link, {2}
      // company, {3} age. With AgeRestriction 13, {3} becomes 13. Both texts are joined first, so
      // they share these numbers.
      const std::string text = Checked(dataConsentParagraph + "\n\n" + dataConsentCheckMainText, privacyLink, termsLink,
                                       engine::Application::companyName(), ageRestriction);
      if (engine::ui::Text* paragraph = DataConsentCheckText.get()) paragraph->setText(text);
      if (engine::ui::Text* button = ConfirmAndPlayText.get()) button->setText(Text(ConfirmAndPlay));
    }
  } catch (const std::exception& error) {
    ConsentLog()->Fatal("Format error in: " + dataConsentCheckMainText, error);
  }
}

void DataConsentLocalizedView::OnFontChange(const Localization::Models::SerializedFontData& fontData) {
  // Checked once for all elements, so either every element that is set gets the new font or none
  // does. The error is logged under the scene object's name, which tells which popup it was.
  if (!fontData.Usable()) {
    Utilities::LogManager::GetLogger(sceneObject().name())->Error("FontAsset or Material is null");
    return;
  }
  // Walks over pointers to the references, so none is copied; an element that is not set is
  // skipped.
  for (const engine::Ref<engine::ui::Text>* element : {&ThanksForDownloadingText, &DataConsentCheckText, &ConfirmAndPlayText}) {
    if (engine::ui::Text* text = element->get()) {
      text->setFont(fontData.FontAsset);
      text->setFontMaterial(fontData.FontMaterial);
    }
  }
}

void DataConsentLocalizedView::OnValidate() {
  LocalizedViewBase::OnValidate();
  // Held in a local so that the reference taken from it stays valid to the end of the method.
  std::shared_ptr<Utilities::Logger> logger = ConsentLog();
  Utilities::ILog& log = *logger;
  // Fatal marks what the consent text cannot do without; the heading and the button only warn.
  // These checks just log and stop nothing.
  if (!dataStore) log.Fatal("dataStore is needed for localization, cannot be null.");
  if (!ThanksForDownloadingText) log.Warn("ThanksForDownloadingText is null.");
  if (!ConfirmAndPlayText) log.Warn("ConfirmAndPlayText is null.");
  if (!DataConsentCheckText) log.Fatal("DataConsentCheckText is needed for localization, cannot be null.");
}

void DataConsentLocalizedView::DeclareFields(engine::FieldList<DataConsentLocalizedView>& fields) {
  // The base view's fields are included first. The localizer is not listed, as Initialize creates
  // it at run time.
  fields.Base<LocalizedViewBase>()
      .Add("dataStore", &DataConsentLocalizedView::dataStore)
      .Add("ThanksForDownloadingText", &DataConsentLocalizedView::ThanksForDownloadingText)
      .Add("DataConsentCheckText", &DataConsentLocalizedView::DataConsentCheckText)
      .Add("ConfirmAndPlayText", &DataConsentLocalizedView::ConfirmAndPlayText)
      .Add("dataConsentCheckMainText", &DataConsentLocalizedView::dataConsentCheckMainText)
      .Add("dataConsentParagraph", &DataConsentLocalizedView::dataConsentParagraph)
      .Add("dataConsentParagraphNew", &DataConsentLocalizedView::dataConsentParagraphNew)
      .Add("dataConsentCheckPpPart", &DataConsentLocalizedView::dataConsentCheckPpPart)
      .Add("dataConsentCheckTosPart", &DataConsentLocalizedView::dataConsentCheckTosPart);
}

}  // namespace QuillmoorGames::DataUsageConsent
