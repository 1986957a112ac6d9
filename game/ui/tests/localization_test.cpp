/*
 * Looks texts up through the manager singleton against a small in-memory string table, so no
 * content files are read. A lookup goes in two stages: the given text is matched to a shared key,
 * which yields an id, and the id is then looked up in the selected locale's table. The tests tell
 * apart the three ways this ends without text: an empty string with an Error line, an empty string
 * without one, and no value at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ui/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace {

using engine::localization::Locales;
using engine::localization::StringTableCollection;

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    auto texts = std::make_shared<StringTableCollection>();
    // Ids 1 and 6 share the key "Play" so that a lookup has to choose; the lower id, listed first,
    // wins.
    texts->sharedKeys = {{1, "Play"}, {2, "  Level Complete "}, {3, "Shop"}, {4, "Blank"}, {5, "Lost"}, {6, "Play"}};
    texts->tables["en"] = {{"1", " Play now "}, {"2", "LEVEL DONE"}, {"3", "Shop"},
                           {"4", "  "},         {"5", std::nullopt}, {"6", "second"}};
    // Only id 1 has an entry here, so "Shop" still matches id 3 but then finds nothing in this
    // table.
    texts->tables["tr"] = {{"1", "Oyna"}};
    manager_ = LocalizationManager::Instance();
    manager_->mtable = engine::AssetRef<StringTableCollection>(texts);
  }

  // As a member it is built before the constructor body asks for the manager.
  engine::Engine engine_;
  LocalizationManager* manager_ = nullptr;
};

TEST_F(LocalizationTest, LookupsMatchTrimmedKeysInAnyCaseButNeverTrimTheGivenKey) {
  struct Case {
    const char* key;
    std::optional<std::string> text;
    bool logged;
  };
  const Case cases[] = {
      {"Play", "Play now", false},                                           // the first match counts, trimmed
      {"pLAY", "Play now", false}, {"level complete", "LEVEL DONE", false},  // the entry's key is trimmed
      {" Play", "", true},                                                   // the given key is not
      {"Missing", "", true},       {"Lost", "", true},                       // an entry without text
      {"Blank", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new capture for each case, so the error count belongs to this lookup alone.
    engine::LogCapture capture;
    EXPECT_EQ(manager_->GetLocalizationString(c.key), c.text);
    EXPECT_EQ(capture.Count(engine::LogType::Error), c.logged ? 1u : 0u);
  }
  Locales::setSelected("tr");
  EXPECT_EQ(manager_->GetLocalizationString("play"), "Oyna");
  EXPECT_EQ(manager_->GetLocalizationString("Shop"), std::nullopt) << "a key with no entry in this table";
  EXPECT_FALSE(manager_->CheckLocalizationString("Shop"));
}

TEST_F(LocalizationTest, KeysLowerCaseTheSameWhateverTheLanguage) {
  // A Turkish-style lowering would map "I" elsewhere; A-Z lower the same everywhere.
  auto texts = std::make_shared<StringTableCollection>();
  // The stored key is upper case, so it has to be lowered too for "win" to match.
  texts->sharedKeys = {{1, "WIN"}};
  texts->tables["en"] = {{"1", "Victory"}};
  manager_->mtable = engine::AssetRef<StringTableCollection>(texts);
  EXPECT_EQ(manager_->GetLocalizationString("win"), "Victory");
  EXPECT_EQ(manager_->GetLocalizationString("WIN"), "Victory");
}

TEST_F(LocalizationTest, ChecksAndWordByWordTranslation) {
  engine::LogCapture capture;
  EXPECT_TRUE(manager_->CheckLocalizationString("shop"));
  EXPECT_FALSE(manager_->CheckLocalizationString("Blank")) << "empty once trimmed";
  EXPECT_FALSE(manager_->CheckLocalizationString("Nothing"));
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "<CheckLocalizationString> no key 'Nothing' in the en table"));

  EXPECT_EQ(manager_->GetLocalizationWordByWord("Shop Sniper"), "Shop Sniper");
  // Splitting at each single space gives "play", "" and "Sniper"; the pieces without a translation
  // come back as given, which keeps both spaces.
  EXPECT_EQ(manager_->GetLocalizationWordByWord("play  Sniper"), "Play now  Sniper") << "the empty piece stays";

  Locales::setSelected("de");
  capture.Clear();
  // A locale without a table gives an empty string, unlike a table without the entry, which gives
  // no value.
  EXPECT_EQ(manager_->GetLocalizationString("Play"), "");
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "[LocalizationManager] the string table has no locale 'de'"));
  EXPECT_FALSE(manager_->CheckLocalizationString("Play"));
}

}  // namespace
