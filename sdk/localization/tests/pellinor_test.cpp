/*
 * Runs the localization module through its public calls: splitting file lines, converting system
 * codes, choosing the start language, copying language files, changing language, formatting and
 * the check at focus. The fixture-based tests first arrange the phone, the stored preferences or
 * the files, then start the module or change language, and compare the resulting texts,
 * preferences and log lines. Log lines are compared whole and in order, so the set-ups that start
 * the module clear the capture afterwards. Asking for the active language again loads nothing,
 * which is why the copy tests go by way of "en" to force a load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/localization/helpers/BasicLocalizeHelper.h"
#include "sdk/localization/tests/LocalizationFixture.h"

namespace QuillmoorGames::Localization::testing {
namespace {

using Models::LocalizationUtility;
using Toskel::InitializationResult;

// The character next to the sign is dropped whatever it is: "AB=CD" loses B and C and gives "A"
// and "D", and "A=BC" is a pair with an empty key. "A=B" has no text left after the drop, so it
// counts as an empty translation, while a line that begins with the sign is ignored.
TEST(LanguageFileLines, TheFirstEqualsSignSplitsKeyAndTextDroppingOneCharacterEachSide) {
  using Kind = DefaultLocalizeService::LineKind;
  struct Case {
    const char* line;
    Kind kind;
    const char* key = "";
    const char* value = "";
  };
  const Case cases[] = {
      {"A = B", Kind::Pair, "A", "B"},
      {"A=B", Kind::EmptyTranslation},
      {"A=BC", Kind::Pair, "", "C"},
      {"AB=CD", Kind::Pair, "A", "D"},
      {"Sum = a = b", Kind::Pair, "Sum", "a = b"},
      {"A = ", Kind::EmptyTranslation},
      {"=", Kind::Ignored},
      {"= text", Kind::Ignored},
      {"no sign here", Kind::Ignored},
      {"", Kind::Ignored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string_view key;
    std::string_view value;
    EXPECT_EQ(DefaultLocalizeService::ReadLine(c.line, key, value), c.kind);
    // Key and text are compared for pairs only; the other rows leave their expected values at the
    // defaults.
    if (c.kind == Kind::Pair) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(value, c.value);
    }
  }
}

class PellinorTest : public LocalizationFixture {};

TEST_F(PellinorTest, ChineseSystemCodesBecomeTheOfferedChineseLocale) {
  struct Case {
    const char* code;
    bool converted;
    const char* expected;
  };
  // A false answer still fills the output with the default "en". "fr" gets it although it has a
  // locale, because that locale is switched off; "pt-BR" has no locale at all.
  const Case cases[] = {
      {"zh-CN", true, "zh"},  {"zh-hans", true, "zh"}, {"zh-HK", true, "zh"},    {"zh-hant", true, "zh-TW"},
      {"zh-TW", true, "zh-TW"}, {"de", true, "de"},    {"fr", false, "en"},      {"pt-BR", false, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string converted;
    EXPECT_EQ(config()->TryConvertLanguageCode(c.code, converted), c.converted);
    EXPECT_EQ(converted, c.expected);
  }
}

TEST_F(PellinorTest, FetchCurrentLanguageSaysWhichLanguageItTakesAndWhy) {
  struct Case {
    const char* name;
    const char* system;
    const char* storedActive;  // nullptr: absent
    const char* storedSystem;  // nullptr: absent
    std::string answer;
    Line line;
  };
  // The stored system language decides first: "en" stored against "zh-hans" now means a change,
  // and the converted code "zh" wins over the cached one. With no stored system language the
  // cached language is kept. A system code that cannot be converted is answered as it stands, as
  // "pt-BR" shows.
  const Case cases[] = {
      {"first entry", "de", nullptr, nullptr, "de", Info("The first entry: Language is set to System Language de")},
      {"first entry, no locale", "pt-BR", nullptr, nullptr, "pt-BR",
       Info("The first entry: Language is set to System Language pt-BR")},
      {"system changed", "zh-hans", "en", "en", "zh", Info("Language is set to new System Language zh")},
      {"cached", "en", "de", "en", "de", Info("Language is set to Cached Language de")},
      {"cached, first check of the system", "en", "de", nullptr, "de", Info("Language is set to Cached Language de")},
      {"cached gone", "en", "pt", "en", "en",
       Error("Language is set to new System Language en because pt is not present in locales.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart saves the last run's preferences and the new run begins with them, so the deletion
    // and the case's own values have to come after it.
    Restart();
    phone().setSystemLanguage(c.system);
    prefs().DeleteAll();
    if (c.storedActive) prefs().SetString(LocalizationUtility::PrefActiveLanguage, c.storedActive);
    if (c.storedSystem) prefs().SetString(LocalizationUtility::PrefSystemLanguage, c.storedSystem);
    // No service is registered here, unlike in Start(), so the choice of language is the one line
    // logged under the module's tag.
    Pellinor* pellinor = Pellinor::Instance();
    ASSERT_NE(pellinor, nullptr);
    EXPECT_EQ(pellinor->FetchCurrentLanguage(), c.answer);
    EXPECT_EQ(PellinorLines(), std::vector<Line>{c.line});
  }
}

TEST_F(PellinorTest, TheFirstStartCopiesTheSystemLanguageAndASecondStartTakesItFromTheCache) {
  std::filesystem::create_directories(data / "Languages");
  // A file that was in the copies' folder before the first start must be gone after it: the folder
  // is emptied, not merely added to.
  WriteFile(data / "Languages/left-over.txt", "Title = Old");
  phone().setSystemLanguage("de");
  Pellinor* pellinor = Start();
  ASSERT_NE(pellinor, nullptr);
  EXPECT_EQ(pellinor->State().Value(), InitializationResult::Initialized);
  EXPECT_EQ(PellinorLines(), (std::vector<Line>{Info("DefaultLocalizeService is registered as sole service Pellinor"),
                                                Info("The first entry: Language is set to System Language de")}));
  EXPECT_FALSE(std::filesystem::exists(data / "Languages/left-over.txt"));
  EXPECT_EQ(ReadFile(CopyOf("de")), kGerman);
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hallo");
  EXPECT_EQ(Pellinor::ActiveLanguageCode(), "de");
  EXPECT_EQ(prefs().GetString(LocalizationUtility::PrefActiveLanguage), "de");
  // The digest stored with the copy is the one from the settings; later loads compare the two to
  // decide whether to copy again.
  EXPECT_EQ(prefs().GetString("PlayerPrefsLangImported_de"), config()->Md5Hashes.at("de"));

  // The copy is kept: an edit of it shows that nothing copies it again.
  WriteFile(CopyOf("de"), "Title = Edited\n");
  // The second start finds both the cached language and a matching digest, so it reads the edited
  // copy as it is.
  Restart();
  phone().setSystemLanguage("de");
  Start();
  EXPECT_EQ(PellinorLines().back(), Info("Language is set to Cached Language de"));
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Edited");
}

// The unknown system code is first taken as the language, as the second line shows. The search for
// its locale then fails with an error, and the start goes on with the default language and still
// counts as initialized.
TEST_F(PellinorTest, ASystemLanguageWithoutALocaleStartsTheDefaultLanguage) {
  phone().setSystemLanguage("pt-BR");
  Pellinor* pellinor = Start();
  EXPECT_EQ(pellinor->State().Value(), InitializationResult::Initialized);
  EXPECT_EQ(PellinorLines(), (std::vector<Line>{Info("DefaultLocalizeService is registered as sole service Pellinor"),
                                                Info("The first entry: Language is set to System Language pt-BR"),
                                                Error("Cannot find a pt-BR in existing locales.")}));
  EXPECT_EQ(Pellinor::ActiveLanguageCode(), "en");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hello");
}

TEST_F(PellinorTest, WithoutSettingsOrMainServiceTheStartFails) {
  std::filesystem::remove(content / "Resources/Config/LanguageConfig.json");
  // The new run begins after the settings file is gone; the run made by the fixture's constructor
  // started with it in place.
  Restart();
  Pellinor* pellinor = Pellinor::Instance();
  pellinor->Initialize();
  // Ready means that the start has ended, not that it succeeded; the state tells the two apart.
  // Texts can still be asked for after a failed start and come back as the fallback.
  EXPECT_TRUE(pellinor->IsReady());
  EXPECT_EQ(pellinor->State().Value(), InitializationResult::FailedToInitialize);
  EXPECT_EQ(PellinorLines(), std::vector<Line>{Error("LanguageConfig does not exist.")});
  EXPECT_EQ(Pellinor::Get("Title", "fallback"), "fallback");
}

// The copies, with the folder already reset by a first start in English.
class LanguageCopy : public LocalizationFixture {
 protected:
  LanguageCopy() {
    Start();
    capture().Clear();
  }
  std::string Hash(const std::string& code) { return prefs().GetString("PlayerPrefsLangImported_" + code); }
  // Loads `code` through a change there and back.
  void Load(const std::string& code) {
    // A change to the language already active would load nothing, so "en" is made active first.
    Pellinor::InvokeLanguageChange("en");
    Pellinor::InvokeLanguageChange(code);
  }
};

// The stored digest is compared with the one in the settings, not with the bytes of the copy. That
// is why "Old copy" survives in the last case although its own MD5 differs from the shipped
// file's.
TEST_F(LanguageCopy, ACopyIsMadeWhenItsDigestIsMissingOrDifferentOrTheCopyIsGone) {
  struct Case {
    const char* name;
    std::optional<std::string> storedHash;
    bool copyPresent;
    bool copied;
  };
  const std::string shipped = Utility::DataUtility::Md5(ShippedFile("de").string());
  const Case cases[] = {
      {"no digest", std::nullopt, true, true},
      {"another digest", "0123456789abcdef0123456789abcdef", true, true},
      {"same digest, copy gone", shipped, false, true},
      {"same digest, copy there", shipped, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves "de" before its copy and digest are altered, so that the change back further down
    // really loads it.
    Pellinor::InvokeLanguageChange("en");
    prefs().DeleteKey("PlayerPrefsLangImported_de");
    if (c.storedHash) prefs().SetString("PlayerPrefsLangImported_de", *c.storedHash);
    std::filesystem::remove(CopyOf("de"));
    if (c.copyPresent) WriteFile(CopyOf("de"), "Title = Old copy\n");
    Pellinor::InvokeLanguageChange("de");
    // The text shows what happened: "Hallo" comes from the shipped file, "Old copy" from the file
    // written above.
    EXPECT_EQ(Pellinor::Get("Title", "?"), c.copied ? "Hallo" : "Old copy");
    EXPECT_EQ(Hash("de"), shipped);
  }
}

TEST_F(LanguageCopy, AShippedFileThatCantBeReadKeepsTheOldCopyAndIsCopiedAtTheNextLoad) {
  Load("de");
  WriteFile(CopyOf("de"), "Title = Old copy\n");
  // A digest that differs from the settings makes the next load try to copy, which fails because
  // the shipped file has been moved away.
  prefs().SetString("PlayerPrefsLangImported_de", "0123456789abcdef0123456789abcdef");
  std::filesystem::rename(ShippedFile("de"), root / "de.txt");
  capture().Clear();

  Load("de");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Old copy");
  // The old digest has to stay. Were the new one stored after a failed copy, the next load would
  // take the old copy for current and never replace it.
  EXPECT_EQ(Hash("de"), "0123456789abcdef0123456789abcdef");
  ASSERT_FALSE(LinesOf(capture(), "").empty());
  // The way through "en" logs nothing before this, since its copy and digest are already in order.
  EXPECT_EQ(LinesOf(capture(), "")[0], Info("Could not read " + ShippedFile("de").string()));
  EXPECT_FALSE(std::filesystem::exists(data / "Languages/de.txt.part"));

  std::filesystem::rename(root / "de.txt", ShippedFile("de"));
  Load("de");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hallo");
  EXPECT_EQ(Hash("de"), config()->Md5Hashes.at("de"));
}

TEST_F(LanguageCopy, ALanguageWithoutADigestIsCopiedAtEveryLoad) {
  config()->Md5Hashes.erase("de");
  Load("de");
  WriteFile(CopyOf("de"), "Title = Old copy\n");
  Load("de");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hallo");
  EXPECT_EQ(Hash("de"), "");
  // One warning for each of the two loads of "de"; "en" still has its digest and adds none.
  EXPECT_EQ(ServiceLines(), std::vector<Line>(2, Warn("No MD5 for the language file of de; copying it at every load.")));
}

class LanguageChanges : public LocalizationFixture {
 protected:
  // The watcher is connected after the start, so `events` holds only the changes a test makes
  // itself.
  LanguageChanges() {
    Start();
    capture().Clear();
    watch = Pellinor::OnLanguageChange().Connect([this](const std::string& code) { events.push_back(code); });
  }
  std::vector<std::string> events;
  // Declared after `events` and therefore destroyed before it, as the connected callback writes to
  // that vector.
  engine::ScopedConnection watch;
};

TEST_F(LanguageChanges, TheActiveLanguageAgainTouchesNothing) {
  WriteFile(CopyOf("en"), "Title = Edited\n");
  prefs().DeleteKey("PlayerPrefsLangImported_en");
  // True means that the language asked for is the active one, not that anything was loaded or
  // raised.
  EXPECT_TRUE(Pellinor::Instance()->ChangeLanguageByCode("en"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hello");
}

TEST_F(LanguageChanges, ASwitchedOffLanguageIsTheActiveCodeWhileTheLocalizersLoadTheDefault) {
  // Starting from German makes the later "Hello" proof that the default was loaded, not simply
  // left over.
  Pellinor::InvokeLanguageChange("de");
  events.clear();
  EXPECT_TRUE(Pellinor::Instance()->ChangeLanguageByCode("fr"));
  EXPECT_EQ(Pellinor::ActiveLanguageCode(), "fr");
  EXPECT_EQ(events, std::vector<std::string>{"fr"});
  // The module and its service differ here: the module keeps "fr", which is a known locale, while
  // the service resolves it to an offered language for its texts.
  EXPECT_EQ(Service()->ActiveLanguage(), "en");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hello");
  EXPECT_EQ(ServiceLines(),
            std::vector<Line>{Warn("Selected Language fr is not among active locales, resetting to default en.")});
}

TEST_F(LanguageChanges, AnUnknownCodeChangesNothing) {
  // Unlike "fr" above, "xx" has no locale at all, so the change is refused before the active code
  // or the listeners are touched.
  EXPECT_FALSE(Pellinor::Instance()->ChangeLanguageByCode("xx"));
  EXPECT_EQ(Pellinor::ActiveLanguageCode(), "en");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(PellinorLines(), std::vector<Line>{Error("Cannot find a xx in existing locales.")});
}

TEST_F(LanguageChanges, ASecondMainServiceIsRefusedAndTheFirstKeepsServing) {
  const auto first = Pellinor::MainService();
  Pellinor::SetService("OtherService", Helpers::BaseLocalizeHelper::Create<DefaultLocalizeService>());
  EXPECT_EQ(Pellinor::MainService(), first);
  EXPECT_EQ(PellinorLines(),
            std::vector<Line>{Error("Cannot register OtherService, localization service has already been initialized.")});
  Pellinor::InvokeLanguageChange("de");
  EXPECT_EQ(Pellinor::Get("Title", "?"), "Hallo");
  EXPECT_EQ(events, std::vector<std::string>{"de"});  // raised once, by the main service
}

// A localizer whose first load throws.
class FailingOnce : public Helpers::BasicLocalizeHelper {
 public:
  FailingOnce() : BasicLocalizeHelper(nullptr) {}
  int loads = 0;

 protected:
  void LoadData(const std::string& code) override {
    // Counted before the throw, so the second call sees 2 and goes on to the real load.
    if (++loads == 1) throw std::runtime_error("disk gone");
    BasicLocalizeHelper::LoadData(code);
  }
};

TEST_F(LanguageChanges, ALoadThatThrowsLeavesTheLocalizerFreeForTheNextChange) {
  auto helper = Helpers::BaseLocalizeHelper::Create<FailingOnce>();
  EXPECT_THROW(helper->Change("de"), std::runtime_error);
  // After the throw the localizer is neither busy nor marked as being in "de", so the same code
  // can be asked for again; `loads` reaching 2 shows that it was really loaded.
  EXPECT_FALSE(helper->isBusy());
  EXPECT_EQ(helper->ActiveLanguage(), "");
  helper->Change("de");
  EXPECT_EQ(helper->loads, 2);
  EXPECT_EQ(helper->ActiveLanguage(), "de");
}

TEST_F(LanguageChanges, FormattingFaultsAreLoggedAndTheFallbackIsFilledOrGivenAsWritten) {
  EXPECT_EQ(Pellinor::GetFormatted("Greeting", "Ann", "Bo", "?"), "Hello Ann and Bo");
  // The last argument is the fallback. The text "Hello {5}" has one argument and fails, so the
  // fallback is filled instead; in the next call the fallback fails too and is returned unfilled.
  EXPECT_EQ(Pellinor::GetFormatted("Broken", "Ann", "Fallback {0}"), "Fallback Ann");
  EXPECT_EQ(Pellinor::GetFormatted("Broken", "Ann", "Fallback {1}"), "Fallback {1}");
  EXPECT_EQ(Pellinor::GetFormatted("Missing", "Ann", "Bo", "Cy", "{0}{1}{2}"), "AnnBoCy");
  const Line fault = Error("Hello {5}: The placeholder {5} at position 6 has no argument (1 given).");
  // Two lines for the two calls with "Broken": neither the faulty fallback nor the missing key
  // logs anything. Position 6 is the zero-based index of the brace in "Hello {5}".
  EXPECT_EQ(ServiceLines(), (std::vector<Line>{fault, fault}));
}

TEST_F(LanguageChanges, TheDataStoreLocalizerFixesArabicAndUrduNumeralsByDegree) {
  struct Case {
    const char* language;
    int degree;
    const char* expected;
  };
  const char* text = "{\u0660} {\u0661} {\u0662}";
  // A degree of n replaces the digits 0 to n, so 1 turns the first two placeholders into {0} and
  // {1} and leaves the third. Hebrew is left alone although it is written right to left.
  const Case cases[] = {
      {"ar", 0, "{0} {\u0661} {\u0662}"}, {"ar", 1, "{0} {1} {\u0662}"}, {"ur", 2, "{0} {1} {2}"},
      {"he", 2, "{\u0660} {\u0661} {\u0662}"}, {"en", 2, "{\u0660} {\u0661} {\u0662}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.degree));
    // The fix takes no language argument and goes by the active one, so the change has to come
    // first.
    Pellinor::InvokeLanguageChange(c.language);
    std::string fixed = text;
    LocalizationUtility::FixFormattedNumeralsInRtl(fixed, c.degree);
    EXPECT_EQ(fixed, c.expected);
  }
}

TEST_F(LanguageChanges, FocusChecksTheSystemLanguageWhenTheSettingsSaySo) {
  phone().setSystemLanguage("de");
  engine().SetApplicationFocused(false);
  engine().SetApplicationFocused(true);
  EXPECT_TRUE(events.empty());

  // The phone has been in German since before the first round, so this round differs from it only
  // in the setting.
  config()->CheckLanguageChangeAtFocusLoss = true;
  engine().SetApplicationFocused(false);
  engine().SetApplicationFocused(true);
  EXPECT_EQ(events, std::vector<std::string>{"de"});
  EXPECT_EQ(PellinorLines(), std::vector<Line>{Info("Language is set to new System Language de on focus lost.")});
}

}  // namespace
}  // namespace QuillmoorGames::Localization::testing
