/*
 * Drives views through enabling, disabling and language changes, and reads the results off their
 * text and image widgets and off the captured log. The fixture starts the module in English, and
 * MakeView builds an object whose view maps one key to one widget. Change then switches the
 * language for the whole module, so every enabled view should follow. Further tests cover font
 * selection, sprites and a view that takes its texts from a data store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "sdk/localization/LocalizedView.h"
#include "sdk/localization/LocalizedViewWithImage.h"
#include "sdk/localization/helpers/BasicLocalizeHelper.h"
#include "sdk/localization/tests/LocalizationFixture.h"

namespace QuillmoorGames::Localization::testing {
namespace {

using Models::SerializedFontData;

// A store with its own texts, as the consent popup's.
class StoreTexts : public Scriptables::BaseDataStore {
 public:
  static void DeclareFields(engine::FieldList<StoreTexts>& fields) { fields.Base<BaseDataStore>(); }
};

// A view over a data-store localizer.
class StoreView : public LocalizedView {
 public:
  std::shared_ptr<Helpers::BasicLocalizeHelper> helper;
  static void DeclareFields(engine::FieldList<StoreView>& fields) { fields.Base<LocalizedView>(); }

 protected:
  // The base goes first and the helper then replaces whatever localizer it left, so the view's
  // texts come from the store. In the other order the base could overwrite the helper.
  void Initialize() override {
    LocalizedView::Initialize();
    localizer = helper;
  }
};

class LocalizedViews : public LocalizationFixture {
 protected:
  LocalizedViews() {
    Start();  // English
    // The start may log lines of its own; clearing them leaves each test with only what it causes
    // itself.
    capture().Clear();
  }

  struct Shown {
    engine::SceneObject object;
    LocalizedView* view = nullptr;
    engine::ui::Text* text = nullptr;
  };
  // A view of one key on a text widget that starts with its design font; enabled unless told.
  template <class View = LocalizedView>
  Shown MakeView(const std::string& key, bool enabled = true) {
    Shown shown;
    shown.object = engine::SceneObject::Create("View " + key);
    // The object stays inactive while the widget, its font and the key are put in place, so the
    // view is first enabled with its map filled. With enabled = false it is returned still
    // inactive.
    shown.object.SetActive(false);
    shown.text = shown.object.AddComponent<engine::ui::Text>();
    shown.text->setFont("Fonts/Design");
    shown.view = shown.object.AddComponent<View>();
    shown.view->localizedTexts[key] = shown.text;
    shown.object.SetActive(enabled);
    return shown;
  }
  void Change(const std::string& code) { Pellinor::Instance()->ChangeLanguageByCode(code); }
};

TEST_F(LocalizedViews, AViewShowsTheLanguageAtEnablingAndCatchesUpOnAChangeMadeWhileDisabled) {
  Shown shown = MakeView("Title");
  EXPECT_EQ(shown.text->text(), "Hello");
  Change("de");
  EXPECT_EQ(shown.text->text(), "Hallo");

  // A disabled view ignores the change to English and keeps "Hallo"; enabling it again is what
  // brings the text up to date.
  shown.view->setEnabled(false);
  Change("en");
  EXPECT_EQ(shown.text->text(), "Hallo");
  shown.view->setEnabled(true);
  EXPECT_EQ(shown.text->text(), "Hello");
  EXPECT_EQ(shown.view->shownLanguage(), "en");
}

TEST_F(LocalizedViews, TwoViewsOfOneKeyFollowOnTheirOwnAndAKeyMissingInTheNewLanguageKeepsItsText) {
  Shown first = MakeView("Title");
  Shown second = MakeView("Title");
  Shown english = MakeView("OnlyEnglish");
  int heard = 0;
  // Subscribing calls the handler at once with the current text, so the count is 1 before any
  // change.
  engine::ScopedConnection follow = first.view->Subscribe("Title", [&](bool, const std::string&) { ++heard; });
  Change("de");
  EXPECT_EQ(first.text->text(), "Hallo");
  EXPECT_EQ(second.text->text(), "Hallo");
  // German has no "OnlyEnglish", and the widget keeps the English text rather than going blank or
  // showing the key.
  EXPECT_EQ(english.text->text(), "English only");
  EXPECT_EQ(heard, 2);  // the first call, then the change
  Change("zh");          // "Title = zh": the same for both, then nothing new for an equal text
  Change("zh-TW");
  EXPECT_EQ(first.text->text(), "zh-TW");
  // The two changes together add two calls, from 2 to 4.
  EXPECT_EQ(heard, 4);

  // Misuse is logged and changes nothing: setting a key that exists and removing an unknown one
  // are warnings, while subscribing to an unknown one is an error and gives a connection that is
  // not connected.
  first.view->Set("Title", nullptr);
  first.view->Remove("Nothing");
  engine::Connection none = first.view->Subscribe("Nothing", [](bool, const std::string&) {});
  EXPECT_FALSE(none.connected());
  // Both "Title" views have the object name "View Title", so this also shows that the second one
  // logged nothing.
  EXPECT_EQ(LinesOf(capture(), "View Title"),
            (std::vector<Line>{Warn("Title already exists."), Warn("Nothing does not exist."),
                               Error("Nothing does not exist.")}));
}

TEST_F(LocalizedViews, FontsFollowTheViewsOverridesTheSpecialFontsAndTheDefaultFont) {
  const SerializedFontData arabic{"Fonts/Arabic", "Fonts/ArabicMaterial"};
  const SerializedFontData chinese{"Fonts/Chinese", "Fonts/ChineseMaterial"};
  const SerializedFontData own{"Fonts/Own", "Fonts/OwnMaterial"};
  const SerializedFontData fallback{"Fonts/Default", "Fonts/DefaultMaterial"};
  // One language change, or a repeat of the current language, with the font, material and log
  // lines expected right after it.
  struct Step {
    const char* language;
    const char* font;      // on the widget afterwards
    const char* material;
    std::vector<Line> lines = {};
    bool tamperFirst = false;  // the widget's font is changed by hand before the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The steps of a case share one view, so what an earlier step applied matters. German keeps the
  // design font when no special font came before it, but gets the default font after Arabic. The
  // repeated Arabic step leaves the tampered font alone, since that font was already applied, and
  // Arabic is applied afresh once German has come between. The second Urdu step expects no lines,
  // so its error is logged once.
  const Case cases[] = {
      {"no special font keeps the design font", {{"de", "Fonts/Design", ""}}},
      {"a special font, then the default font", {{"ar", "Fonts/Arabic", "Fonts/ArabicMaterial"},
                                                 {"de", "Fonts/Default", "Fonts/DefaultMaterial"}}},
      {"the view's own font wins", {{"zh", "Fonts/Own", "Fonts/OwnMaterial"}}},
      {"a record without material", {{"ur", "Fonts/Design", "", {Error("Font Asset or Material is null.")}},
                                     {"ur", "Fonts/Design", ""}}},
      {"the same key twice applies once", {{"ar", "Fonts/Arabic", "Fonts/ArabicMaterial"},
                                           {"ar", "Fonts/Tampered", "Fonts/ArabicMaterial", {}, true},
                                           {"de", "Fonts/Default", "Fonts/DefaultMaterial"},
                                           {"ar", "Fonts/Arabic", "Fonts/ArabicMaterial"}}},
      {"an override without a record ends the check", {{"he", "Fonts/Design", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the language back to English before the fonts are configured, so that no case inherits
    // the last language of the one before.
    Change("en");
    config()->SpecialFonts = {{"ar", arabic}, {"zh", chinese}, {"ur", SerializedFontData{"Fonts/Urdu", ""}}};
    config()->DefaultFont = fallback;
    Shown shown = MakeView("Title");
    shown.view->overridenSpecialFontData() = {{"zh", own}, {"he", std::nullopt}};
    // The overrides are set after the view was first enabled; switching it off and on makes it run
    // its enabling again with them in place.
    shown.view->setEnabled(false);
    shown.view->setEnabled(true);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.language);
      capture().Clear();
      if (step.tamperFirst) shown.text->setFont("Fonts/Tampered");
      // A step in the language already active calls the font check directly, since there is no
      // change to make; the others go through a real language change.
      if (std::string(step.language) == Pellinor::ActiveLanguageCode()) {
        shown.view->CheckFontChange();
      } else {
        Change(step.language);
      }
      EXPECT_EQ(shown.text->font(), step.font);
      EXPECT_EQ(shown.text->fontMaterial(), step.material);
      EXPECT_EQ(LinesOf(capture(), "View Title"), step.lines);
    }
    // Without this the view would live on into the next case, follow its changes and log under the
    // same object name, which would mix its lines into the expected ones.
    engine::SceneObject::DestroyNow(shown.object);
  }
}

TEST_F(LocalizedViews, ImageKeysSetTheSpriteOnlyWhenItExists) {
  engine::SceneObject object = engine::SceneObject::Create("Flag view");
  object.SetActive(false);
  auto* image = object.AddComponent<engine::ui::Image>();
  image->setSprite("Sprites/Design");
  auto* view = object.AddComponent<LocalizedViewWithImage>();
  view->localizedImages["Flag"] = image;
  object.SetActive(true);
  EXPECT_EQ(image->sprite(), "Sprites/FlagEn");
  // The German entry names a sprite that does not exist, so the English flag stays instead of an
  // empty image.
  Change("de");  // "Sprites/Missing" names nothing
  EXPECT_EQ(image->sprite(), "Sprites/FlagEn");
}

TEST_F(LocalizedViews, ADataStoreKeyFallsBackToTheDefaultLanguage) {
  auto store = std::make_shared<StoreTexts>();
  // "Decline" has no German text, to test the fallback. The Arabic "Count" swaps its two
  // placeholders and writes their numbers in Arabic-Indic digits, and "Bad" asks for an argument
  // that is not given.
  store->Data = {{"Accept", {{"en", "Accept"}, {"de", "Zustimmen"}}},
                 {"Decline", {{"en", "Decline"}}},
                 {"Count", {{"en", "{0} of {1}"}, {"ar", "{\u0661} / {\u0660}"}}},
                 {"Bad", {{"en", "{3}"}}}};
  auto helper = Helpers::BaseLocalizeHelper::Create<Helpers::BasicLocalizeHelper>(store);
  engine::SceneObject object = engine::SceneObject::Create("Consent");
  object.SetActive(false);
  auto* text = object.AddComponent<engine::ui::Text>();
  auto* view = object.AddComponent<StoreView>();
  // The helper has to be there before the object is activated, because StoreView::Initialize
  // copies the pointer.
  view->helper = helper;
  view->localizedTexts["Decline"] = text;
  object.SetActive(true);
  Change("de");
  EXPECT_EQ(helper->Get("Accept", "?"), "Zustimmen");
  EXPECT_EQ(helper->Get("Decline", "?"), "Decline");
  // The last argument is the answer only when the key itself is unknown; a missing translation
  // gives the English text first.
  EXPECT_EQ(helper->Get("Nowhere", "?"), "?");
  EXPECT_EQ(text->text(), "Decline");
  EXPECT_EQ(helper->GetFormatted("Count", "1", "2", "?"), "1 of 2");
  Change("ar");
  // The Arabic pattern reads as "{1} / {0}", so the arguments "1" and "2" come out as "2 / 1".
  EXPECT_EQ(helper->GetFormatted("Count", "1", "2", "?"), "2 / 1");
  // "{3}" can't be filled from one argument, so the fallback is used, and it is formatted with the
  // same argument: "fallback {0}" becomes "fallback 1".
  EXPECT_EQ(helper->GetFormatted("Bad", "1", "fallback {0}"), "fallback 1");
  EXPECT_EQ(LinesOf(capture(), "BasicLocalizeHelper"),
            std::vector<Line>{Error("The placeholder {3} at position 0 has no argument (1 given).")});
}

}  // namespace
}  // namespace QuillmoorGames::Localization::testing
