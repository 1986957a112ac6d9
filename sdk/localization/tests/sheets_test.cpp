/*
 * Checks how tab-separated language sheets become a table of texts by key and language, both for
 * one sheet and for a store that merges several, and how a file's MD5 is given. The sheet tests
 * write into the fixture's folders, whose locales decide which column titles count, and compare
 * the table and the logged errors in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/BuiltinResources.h"
#include "sdk/localization/scriptables/RawDataStore.h"
#include "sdk/localization/tests/LocalizationFixture.h"

namespace QuillmoorGames::Localization::testing {
namespace {

using Scriptables::LocalizedTexts;
using Scriptables::TextsByLanguage;

class LanguageSheets : public LocalizationFixture {
 protected:
  std::vector<Line> SheetErrors() { return LinesOf(capture(), ""); }
};

TEST_F(LanguageSheets, TitlesPickTheColumnsAndFaultyTitlesAndKeysAreSkippedWithAnError) {
  const auto sheet = root / "sheet.tsv";
  WriteFile(sheet,
            "Key\tKlingon\n"                 // no valid title: the next line is read as the header
            "Key\tEnglish\tGerman\tEnglish\tFrench\n"
            "Accept\tAccept\tZustimmen\tAgain\tAccepter\n"
            "Accept\tx\ty\n"
            "Short\tOnly English\r\n"
            "\n"
            "Long\ta\tb\tc\td\te\tf\n");
  // Parsing adds to the table it is given, so this entry must survive.
  LocalizedTexts texts{{"Kept", {{"en", "from before"}}}};
  Utility::DataUtility::Parse(sheet.string(), '\t', false, texts);
  // Columns 1, 2 and 4 are en, de and fr; the repeated English in column 3 is skipped, so "Long"
  // takes a, b and d, and e and f lie beyond the titles. The blank line becomes an empty key
  // without texts.
  EXPECT_EQ(texts, (LocalizedTexts{{"Kept", {{"en", "from before"}}},
                                    {"Accept", {{"en", "Accept"}, {"de", "Zustimmen"}, {"fr", "Accepter"}}},
                                    {"Short", {{"en", "Only English"}}},
                                    {"", {}},
                                    {"Long", {{"en", "a"}, {"de", "b"}, {"fr", "d"}}}}));
  EXPECT_EQ(SheetErrors(), (std::vector<Line>{Error("Klingon title is not a valid language."),
                                              Error("English title not unique."), Error("Accept key not unique.")}));

  // Offered languages only: French, switched off, is no title then.
  capture().Clear();
  LocalizedTexts offered;
  Utility::DataUtility::Parse(sheet.string(), '\t', true, offered);
  EXPECT_EQ(offered.at("Accept"), (TextsByLanguage{{"en", "Accept"}, {"de", "Zustimmen"}}));
  // Titles are checked from left to right, so French comes third, after Klingon and the second
  // English.
  EXPECT_EQ(SheetErrors()[2], Error("French title is not a valid language."));
}

TEST_F(LanguageSheets, AStoreImportsItsSheetsInOrderIntoOneTable) {
  WriteFile(content / "Sheets/First.tsv", "Key\tEnglish\tGerman\nAccept\tAccept\tZustimmen\n");
  WriteFile(content / "Sheets/Second.tsv", "Key\tGerman\nDecline\tAblehnen\nAccept\tNochmal\n");
  Scriptables::RawDataStore store;
  store.Data = {{"Stale", {{"en", "gone"}}}};
  store.importPaths = ",,";
  store.Import();
  EXPECT_EQ(store.Data.size(), 1u);  // no path: nothing changes

  store.importPaths = "Sheets/First.tsv,,Sheets/Second.tsv";
  store.Import();
  // Keys must be unique across the sheets: "Accept" keeps the first sheet's "Zustimmen", and
  // "Nochmal" is dropped with an error. "Stale" is gone because this import had paths.
  EXPECT_EQ(store.Data, (LocalizedTexts{{"Accept", {{"en", "Accept"}, {"de", "Zustimmen"}}}, {"Decline", {{"de", "Ablehnen"}}}}));
  EXPECT_EQ(SheetErrors(), std::vector<Line>{Error("Accept key not unique.")});
  store.Delete();
  EXPECT_TRUE(store.Data.empty());
}

TEST(LanguageFileDigest, IsTheLowerCaseHexMd5OfTheBytesAndEmptyForNoFile) {
  // mkdtemp writes the folder's final name into this array, so it can't be a string literal.
  char pattern[] = "/tmp/localization_md5_XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  WriteFile(folder / "fox.txt", "The quick brown fox jumps over the lazy dog");
  EXPECT_EQ(Utility::DataUtility::Md5((folder / "fox.txt").string()), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Utility::DataUtility::Md5((folder / "none.txt").string()), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace QuillmoorGames::Localization::testing
