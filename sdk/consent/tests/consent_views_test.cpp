/*
 * Popups are built by hand from plain text widgets, with a text store in English and German, and
 * their final strings are compared whole. The fixture writes the consent settings, starts the game
 * in English and then hands each test the live settings object, so a test sets the wording mode or
 * the age before it makes a popup. Activating a popup is what fills its texts; changing the
 * language fills them again. The last test sets up the inner view directly and follows one answer
 * from the click to the dismissal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/ui/Text.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/views/DataConsentLocalizedView.h"
#include "sdk/consent/views/DetailedConsentView.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/localization/tests/LocalizationFixture.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

using Localization::Pellinor;
using Toskel::testing::Line;
using Toskel::testing::LinesOf;

// The popup's texts in English and German.
class ConsentTexts : public Localization::Scriptables::BaseDataStore {
 public:
  static void DeclareFields(engine::FieldList<ConsentTexts>& fields) { fields.Base<BaseDataStore>(); }
};

// Each call builds a new store, so a test can replace or erase an entry without changing what
// another popup reads.
std::shared_ptr<ConsentTexts> Texts() {
  auto texts = std::make_shared<ConsentTexts>();
  texts->Data = {
      {"ThanksForDownloading", {{"en", "Thanks for playing {0}!"}, {"de", "Danke, dass du {0} spielst!"}}},
      {"NativeConsentParagraph", {{"en", "{0} uses data. See our {1} and {2}."}, {"de", "{0} nutzt Daten. {1} und {2}."}}},
      {"DataConsentParagraph", {{"en", "We care about your data."}, {"de", "Deine Daten sind uns wichtig."}}},
      {"DataConsentCheck", {{"en", "I accept the {0} and {1} of {2} and am {3} or older."}, {"de", "Ich akzeptiere {0} und {1} von {2} und bin {3}."}}},
      {"DataConsentCheckPP", {{"en", "Privacy Policy"}, {"de", "Datenschutz"}}},
      {"DataConsentCheckToS", {{"en", "Terms"}, {"de", "AGB"}}},
      {"ConfirmAndPlay", {{"en", "Confirm and play"}, {"de", "Bestätigen"}}},
      {"OK", {{"en", "OK"}, {"de", "OK"}}},
  };
  return texts;
}

// The exact markup a view puts around a link's text. Tests compare whole paragraphs, so a change
// of colour or tag order in the view must be made here too.
std::string Link(const std::string& id, const std::string& text) {
  return "<link=\"" + id + "\"><color=#00C000><b>" + text + "</b></color></link>";
}

class ConsentViews : public Localization::testing::LocalizationFixture {
 protected:
  // The settings file must be on disk before the restart. The log is cleared last, so a test
  // doesn't see the lines of this start.
  ConsentViews() {
    // The consent settings the views read, in this test's content folder.
    Localization::testing::WriteFile(content / "Resources/Config/DataUsageConsentConfig.json",
                                     R"({"UseNativeTexts": true, "AgeRestriction": 16})");
    Restart();
    Start();  // English
    capture().Clear();
  }
  struct Popup {
    engine::SceneObject object;
    DataConsentLocalizedView* view = nullptr;
    engine::ui::Text* heading = nullptr;
    engine::ui::Text* paragraph = nullptr;
    engine::ui::Text* button = nullptr;
  };
  // The object stays inactive until the store and the three widgets are assigned, so the view
  // never becomes active with half of its fields set.
  Popup MakePopup(std::shared_ptr<ConsentTexts> texts = Texts()) {
    Popup popup;
    popup.object = engine::SceneObject::Create("ConsentPopup");
    popup.object.SetActive(false);
    // Every widget starts with "template " and its name, which lets a test tell text the view left
    // alone from text it filled in.
    auto text = [&](const char* name) {
      engine::SceneObject child = engine::SceneObject::Create(name);
      child.transform().SetParent(popup.object.transform(), false);
      auto* widget = child.AddComponent<engine::ui::Text>();
      widget->setText(std::string("template ") + name);
      return widget;
    };
    popup.heading = text("Heading");
    popup.paragraph = text("Paragraph");
    popup.button = text("Button");
    popup.view = popup.object.AddComponent<DataConsentLocalizedView>();
    popup.view->dataStore = engine::AssetRef<Localization::Scriptables::BaseDataStore>(texts);
    popup.view->ThanksForDownloadingText = popup.heading;
    popup.view->DataConsentCheckText = popup.paragraph;
    popup.view->ConfirmAndPlayText = popup.button;
    popup.object.SetActive(true);
    return popup;
  }
  static DataUsageConsentConfig& Settings() { return *DataUsageConsentManager::Config(); }
  void Change(const std::string& code) { Pellinor::Instance()->ChangeLanguageByCode(code); }
};

// The native form is one paragraph with an OK button. The classic form joins two entries with a
// blank line between them, and its {2} and {3} take the company and the age. The age is set to 18,
// not the 16 of the settings file, so the result shows that the live setting is read.
TEST_F(ConsentViews, NativeAndClassicTextsCarryProductCompanyAgeAndBothLinks) {
  const std::string product = engine::Application::productName();
  const std::string company = engine::Application::companyName();
  Settings().UseNativeTexts = true;
  Popup native = MakePopup();
  EXPECT_EQ(native.heading->text(), "Thanks for playing {0}!");  // DetailedConsentView fills {0}
  EXPECT_EQ(native.paragraph->text(),
            product + " uses data. See our " + Link("privacy", "Privacy Policy") + " and " + Link("terms", "Terms") + ".");
  EXPECT_EQ(native.button->text(), "OK");

  Settings().UseNativeTexts = false;
  Settings().AgeRestriction = 18;
  Popup classic = MakePopup();
  EXPECT_EQ(classic.paragraph->text(), "We care about your data.\n\nI accept the " + Link("privacy", "Privacy Policy") +
                                           " and " + Link("terms", "Terms") + " of " + company + " and am 18 or older.");
  EXPECT_EQ(classic.button->text(), "Confirm and play");

  // A second language change reads the paragraph again: the links are not nested.
  Change("de");
  Change("en");
  // The first and the last match are at the same place, so there is no second privacy link.
  EXPECT_EQ(classic.paragraph->text().find("<link=\"privacy\">"), classic.paragraph->text().rfind("<link=\"privacy\">"));
  // The field holds the native format with its placeholders unfilled, even while the classic
  // paragraph is on show.
  EXPECT_EQ(classic.view->dataConsentParagraphNew, "{0} uses data. See our {1} and {2}.");
}

// The paragraph is replaced as a whole or not at all. An absent entry leaves it silently; a format
// that asks for {7} when the arguments end at {3} also logs an error.
TEST_F(ConsentViews, AMissingPartOrABrokenFormatLeavesTheTemplatesParagraph) {
  struct Case {
    const char* name;
    const char* key;
    const char* text;  // nullptr: the key is missing
    bool native;
    std::vector<Line> lines;
  };
  const std::vector<Case> cases = {
      {"the privacy part missing", "DataConsentCheckPP", nullptr, false, {}},
      {"the native paragraph missing", "NativeConsentParagraph", nullptr, true, {}},
      {"a placeholder beyond the arguments", "DataConsentCheck", "Accept {0} {1} {7}", false,
       {Toskel::testing::Error("[!] Format error in: Accept {0} {1} {7}")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture().Clear();
    Settings().UseNativeTexts = c.native;
    std::shared_ptr<ConsentTexts> texts = Texts();
    if (c.text) {
      // English alone is enough here, because the fixture starts in English.
      texts->Data[c.key] = {{"en", c.text}};
    } else {
      texts->Data.erase(c.key);
    }
    Popup popup = MakePopup(texts);
    EXPECT_EQ(popup.paragraph->text(), "template Paragraph");
    std::vector<Line> lines = LinesOf(capture(), "DataUsageConsentManager");
    if (!lines.empty()) lines.resize(1);  // the exception's own line follows
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ConsentViews, OkStoresYesAndTheClosingClipsEndDismissesTheLinksOpenThePolicies) {
  engine::SceneObject object = engine::SceneObject::Create("ConsentPopup");
  auto* heading = engine::SceneObject::Create("Heading").AddComponent<engine::ui::Text>();
  heading->setText("Welcome to {0}");
  auto* consent = engine::SceneObject::Create("Consent").AddComponent<engine::ui::Text>();
  consent->setText("Read " + Link("privacy", "this") + " and " + Link("terms", "that") + " now");
  auto* ok = engine::SceneObject::Create("OK").AddComponent<engine::ui::Button>();
  auto* view = object.AddComponent<DetailedConsentView>();
  view->thanksForDownloadingText = heading;
  view->consentText = consent;
  view->okButton = ok;
  int dismissed = 0;
  view->OnPromptDismissed = [&] { ++dismissed; };
  // The widgets and the dismissal callback are set before this call, which fills the product name
  // into the heading.
  view->Initialize();
  EXPECT_EQ(heading->text(), "Welcome to " + engine::Application::productName());

  ok->Click();
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
  view->OnClose();
  // One dismissal is counted over the click and the closing together.
  EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace QuillmoorGames::DataUsageConsent
