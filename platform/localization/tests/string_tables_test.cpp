/*
 * Checks string tables loaded from a content file, and the signal raised when the selected locale
 * changes. The first test writes a small JSON collection to a temporary folder, starts an engine
 * with that folder as its content path and loads the collection through it. Both tests begin on
 * the default locale, since the selection belongs to the engine and each makes a new one.
 */
#include "platform/localization/StringTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"

namespace {

using engine::localization::Locales;
using engine::localization::StringTableCollection;

TEST(StringTablesTest, ACollectionFromContentGivesEachLocaleItsEntriesWithAndWithoutText) {
  const std::filesystem::path content = std::filesystem::path(::testing::TempDir()) / "string_tables_content";
  std::filesystem::create_directories(content / "Resources/Localization");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the engine loads it.
  std::ofstream(content / "Resources/Localization/Texts.json") << R"({
    "sharedKeys": [ { "id": 1, "key": "Play" }, { "id": 7, "key": "Shop" } ],
    "tables": { "en": { "1": "Play", "7": "Shop" }, "tr": { "1": "Oyna", "7": null } } })";
  engine::ApplicationSettings settings;
  settings.contentPath = content.string();
  engine::Engine engine(settings);

  auto texts = engine::BuiltinResources::Load<StringTableCollection>("Localization/Texts");
  ASSERT_TRUE(texts);
  EXPECT_EQ(Locales::selected(), "en");
  Locales::setSelected("tr");
  std::optional<engine::localization::StringTable> table = texts->GetTable(Locales::selected());
  ASSERT_TRUE(table);
  ASSERT_EQ(table->sharedKeys().size(), 2u);
  EXPECT_EQ(table->sharedKeys()[1].key, "Shop");
  ASSERT_NE(table->GetEntry(1), nullptr);
  EXPECT_EQ(*table->GetEntry(1), "Oyna");
  ASSERT_NE(table->GetEntry(7), nullptr);
  EXPECT_FALSE(table->GetEntry(7)->has_value()) << "an entry without text";
  EXPECT_EQ(table->GetEntry(2), nullptr) << "no entry";
  EXPECT_FALSE(texts->GetTable("de"));
}

TEST(StringTablesTest, ChangingTheLocaleTellsEachListenerOnceWithTheNewLocale) {
  engine::Engine engine;
  std::vector<std::string> heard;
  {
    engine::ScopedConnection watching =
        Locales::changed().Connect([&](const std::string& locale) { heard.push_back(locale); });
    Locales::setSelected("en");  // already selected
    Locales::setSelected("tr");
    Locales::setSelected("tr");
    Locales::setSelected("en");
  }
  Locales::setSelected("tr");  // no one listens any more
  // Five selections, two calls: the first "en" and the second "tr" change nothing, and the last
  // "tr" comes after the connection has ended.
  EXPECT_EQ(heard, (std::vector<std::string>{"tr", "en"}));
}

}  // namespace
