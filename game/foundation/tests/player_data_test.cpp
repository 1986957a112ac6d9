/*
 * Pins down the player record as it is stored: which properties exist, under which preference key,
 * in which encoding and with which default. The descriptor table is compared row by row with a
 * tab-separated file, and the typed getters and setters are then checked against the raw
 * preferences, so a change of key or encoding that would misread existing saves fails here. Each
 * test builds its own engine and starts from empty preferences. The remaining tests cover keys
 * that are shared or kept apart, the coin signal, and the keys made from market ids and promotion
 * names.
 */
#include "game/foundation/PlayerData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"

namespace {

using Models::PlayerData;
using Models::PlayerProperty;
using Models::PlayerValueEncoding;
using Models::PlayerValueType;

// Properties that would share a key with another property (so that writing one changed the
// other, or a float overwrote an int) and are kept under a key of their own.
const std::map<std::string, std::string> kOwnKeys = {
    {"DidPolygonFirstExit", "DidPolygonFirstExit"},       // was "DidPolygonOpen"
    {"DidOneYearPopUpOpen", "DidOneYearPopUpOpen"},       // was "DidGatchaOpen"
    {"DidAwardTutorialOpen", "DidAwardTutorialOpen"},     // was "DidGatchaOpen"
    {"IsFirstDayOneYearLevel", "IsFirstDayOneYearLevel"}, // was "DoesDailyNoMissRewardTake"
    {"SliderOneYearValue", "SliderOneYearValue"},         // was "CanBuyOneYearLevel", an int
};

// One line of the key file, its cells kept as text in column order.
struct ExpectedRow {
  std::string name, key, type, defaultText;
};

// Skips blank lines and those starting with '#'. A file that can't be opened gives an empty list
// instead of an error, which the caller's row count catches.
std::vector<ExpectedRow> ReadExpected() {
  std::ifstream file(std::string(SNIPER_SOURCE_DIR) + "/game/foundation/tests/data/player_record_keys.tsv");
  std::vector<ExpectedRow> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    ExpectedRow row;
    std::getline(cells, row.name, '\t');
    std::getline(cells, row.key, '\t');
    std::getline(cells, row.type, '\t');
    // Reads to the end of the line, not to a tab, so the default is whatever is left and may be
    // empty.
    std::getline(cells, row.defaultText);
    rows.push_back(row);
  }
  return rows;
}

// Gives a property's type in the file's wording. Inversion is an encoding and not a type, so a
// bool needs both fields to be named.
std::string TypeText(const PlayerProperty& property) {
  switch (property.type) {
    case PlayerValueType::Int: return "int";
    case PlayerValueType::Float: return "float";
    case PlayerValueType::String: return "string";
    case PlayerValueType::Bool: return property.encoding == PlayerValueEncoding::Inverted ? "inverted bool" : "bool";
  }
  // Reached only by a value outside the enumeration, since each type returns above.
  return "?";
}

class PlayerDataTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
  // Bound after the engine is built, so it refers to the store that PlayerData uses in the test.
  engine::StoredPreferences& prefs_ = engine::StoredPreferences::Current();
};

TEST_F(PlayerDataTest, TheDescriptorTableIsTheStoredFormat) {
  const std::vector<ExpectedRow> expected = ReadExpected();
  const auto properties = PlayerData::Properties();
  // Guards against a missing or shortened file, and the next check makes indexing both lists by
  // the same i valid; both are ASSERTs for that reason.
  ASSERT_EQ(expected.size(), 108u);
  ASSERT_EQ(properties.size(), expected.size());
  // Rows are matched by position, so the order of the table is checked too: a property inserted in
  // the middle shifts every later row.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExpectedRow& row = expected[i];
    const PlayerProperty& property = properties[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(property.name, row.name);
    // For the few properties moved to a key of their own the file's key is not expected.
    // "SliderOneYearValue", for example, must use its own name as key.
    const auto own = kOwnKeys.find(row.name);
    EXPECT_EQ(property.key, own == kOwnKeys.end() ? row.key : own->second);
    EXPECT_EQ(TypeText(property), row.type);
    // The default's held type picks the comparison. Ints and bools are turned into the file's
    // text, while floats go the other way, since std::to_string would write 2.0 as "2.000000" and
    // that need not match the file.
    std::visit(
        [&](const auto& value) {
          using V = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<V, int>) {
            EXPECT_EQ(std::to_string(value), row.defaultText);
          } else if constexpr (std::is_same_v<V, float>) {
            EXPECT_FLOAT_EQ(value, std::stof(row.defaultText));
          } else if constexpr (std::is_same_v<V, bool>) {
            EXPECT_EQ(value ? "true" : "false", row.defaultText);
          } else {
            EXPECT_EQ(value, row.defaultText);
          }
        },
        property.defaultValue);
  }

  // The file has no column for encodings, so the special ones are listed by name here. A property
  // found in neither set and not one of the two inverted bools must be plain, so a new dated or
  // list property has to be added here as well.
  const std::set<std::string_view> idLists = {"GachaItems", "RankRewardedIDs", "RankBPRewardedIDs"};
  const std::set<std::string_view> dates = {"LastDailyMissionDate", "FirstPlayDate", "LastPlayDate",
                                            "LastPolygonDate", "FirstInitDate", "LastOneYearPlayDate"};
  for (const PlayerProperty& property : properties) {
    SCOPED_TRACE(std::string(property.name));
    const PlayerValueEncoding expectedEncoding =
        idLists.count(property.name)                                               ? PlayerValueEncoding::IdList
        : dates.count(property.name)                                               ? PlayerValueEncoding::Date
        : property.name == "SoundEnabled" || property.name == "IsFirstDayPolygonLevel" ? PlayerValueEncoding::Inverted
                                                                                   : PlayerValueEncoding::Plain;
    EXPECT_EQ(property.encoding, expectedEncoding);
  }
}

TEST_F(PlayerDataTest, OnlyTheWriterAndReaderPairsShareAKey) {
  std::map<std::string_view, std::vector<std::string_view>> byKey;
  // Turns the table round, from key to the names using it, with the names in table order. Only
  // keys with more than one name are kept, so any new clash shows up as an extra entry.
  for (const PlayerProperty& property : PlayerData::Properties()) byKey[property.key].push_back(property.name);
  std::map<std::string_view, std::vector<std::string_view>> shared;
  for (const auto& [key, names] : byKey) {
    if (names.size() > 1) shared[key] = names;
  }
  // These pairs share on purpose: one property is written and the other reads the same stored
  // value. The names must stand in table order, because vectors compare by position.
  const std::map<std::string_view, std::vector<std::string_view>> expected = {
      {"DidGatchaOpen", {"DidGatchaOpen", "DidGatchaTutorialOpen"}},
      {"IsSubscriptionOpen", {"IsSubscriptionOpen", "IsBattlePassOpen"}},
  };
  EXPECT_EQ(shared, expected);
}

TEST_F(PlayerDataTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(PlayerData::Coin(), 1000);
  EXPECT_EQ(PlayerData::KeyCount(), 2);
  EXPECT_EQ(PlayerData::CommonBoxCount(), 1);
  EXPECT_EQ(PlayerData::UnCommonBoxCount(), 1);
  EXPECT_EQ(PlayerData::SelectedGun(), "0");
  EXPECT_EQ(PlayerData::SelectedArmor(), "100");
  EXPECT_EQ(PlayerData::GunDamage(), 70);
  EXPECT_FLOAT_EQ(PlayerData::GunStability(), 2.0f);
  EXPECT_EQ(PlayerData::GunAmmo(), 6);
  EXPECT_EQ(PlayerData::ZoomType(), "default");
  EXPECT_TRUE(PlayerData::SoundEnabled());
  EXPECT_TRUE(PlayerData::VibrationEnabled());
  EXPECT_TRUE(PlayerData::IsFirstDay());
  EXPECT_TRUE(PlayerData::CanPlayPolygonLevel());
  EXPECT_TRUE(PlayerData::IsFirstDayPolygonLevel());
  EXPECT_EQ(PlayerData::Inventory(), R"({"list":[]})");
  EXPECT_EQ(PlayerData::LastDailyMissionDate(), "");
  // Has to come after the reads above, since it shows that falling back to a default does not
  // write that default to the store.
  EXPECT_TRUE(prefs_.keys().empty()) << "reads store nothing";
}

TEST_F(PlayerDataTest, BoolsAreStoredAsIntsAndTheInvertedOnesFlipped) {
  // Asking with -1 as the fallback tells a stored 0 from a key that was never written. Sound on is
  // stored as 0 and sound off as 1.
  PlayerData::SetSoundEnabled(true);
  EXPECT_EQ(prefs_.GetInt("MutePreference", -1), 0);
  PlayerData::SetSoundEnabled(false);
  EXPECT_EQ(prefs_.GetInt("MutePreference", -1), 1);
  PlayerData::SetIsFirstDayPolygonLevel(false);
  EXPECT_EQ(prefs_.GetInt("IsFirstDayPolygonLevel", -1), 1);
  PlayerData::SetNoAdsPurchased(true);
  EXPECT_EQ(prefs_.GetInt("nas", -1), 1);
  EXPECT_TRUE(PlayerData::NoAdsPurchased());

  // Each case writes a raw number past the setters and reads it through the getter.
  struct Case {
    const char* key;
    int stored;
    bool (*read)();
    bool expected;
  };
  // Plain bools are true only for 1 and inverted ones only for 0, so a stray 2 reads as false
  // under both encodings.
  const std::vector<Case> cases = {
      {"VbrtnPreference", 2, &PlayerData::VibrationEnabled, false},  // only exactly 1 is true
      {"VbrtnPreference", 1, &PlayerData::VibrationEnabled, true},
      {"IsFirstDay", 0, &PlayerData::IsFirstDay, false},
      {"MutePreference", 2, &PlayerData::SoundEnabled, false},  // any number but 0 is sound off
      {"MutePreference", -1, &PlayerData::SoundEnabled, false},
      {"MutePreference", 0, &PlayerData::SoundEnabled, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.key) + " = " + std::to_string(test.stored));
    prefs_.SetInt(test.key, test.stored);
    EXPECT_EQ(test.read(), test.expected);
  }
  // A key holding another kind reads as the default.
  prefs_.SetString("GunDamage", "90");
  EXPECT_EQ(PlayerData::GunDamage(), 70);
}

TEST_F(PlayerDataTest, PropertiesThatUsedToShareAKeyAreApart) {
  // Each block writes one property of a former pair and checks that the other has not moved. Flags
  // are tried with true and with false, because a shared key could leak either way.
  PlayerData::SetIsFirstDayOneYearLevel(true);
  EXPECT_FALSE(PlayerData::DoesDailyNoMissRewardTake()) << "the award popup must not take the no-miss reward";
  PlayerData::SetDoesDailyNoMissRewardTake(true);
  PlayerData::SetIsFirstDayOneYearLevel(false);
  EXPECT_TRUE(PlayerData::DoesDailyNoMissRewardTake());

  PlayerData::SetDidPolygonOpen(true);
  EXPECT_FALSE(PlayerData::DidPolygonFirstExit());
  PlayerData::SetDidPolygonFirstExit(true);
  PlayerData::SetDidPolygonFirstExit(false);  // the hub map's hint, shown once
  EXPECT_TRUE(PlayerData::DidPolygonOpen());

  // The order matters: the float is stored after the int, so under one key the 12 would be lost.
  PlayerData::SetCanBuyOneYearLevel(12);
  PlayerData::SetSliderOneYearValue(0.75f);
  EXPECT_EQ(PlayerData::CanBuyOneYearLevel(), 12) << "the start level survives the bar's stores";
  EXPECT_FLOAT_EQ(PlayerData::SliderOneYearValue(), 0.75f);

  // The intended sharing still holds, the tutorial flag following its writer, while the two
  // properties split off from that key stay false.
  PlayerData::SetDidGatchaOpen(true);
  EXPECT_TRUE(PlayerData::DidGatchaTutorialOpen());
  EXPECT_FALSE(PlayerData::DidOneYearPopUpOpen());
  EXPECT_FALSE(PlayerData::DidAwardTutorialOpen());

  PlayerData::SetIsBattlePassOpen(true);
  EXPECT_TRUE(PlayerData::IsSubscriptionOpen()) << "the league screen's one writer";
}

TEST_F(PlayerDataTest, CoinChangedComesBeforeTheStoreAlsoForAnEqualValue) {
  std::vector<std::pair<int, int>> calls;
  std::vector<int> seen;
  // Reads the balance from inside the handler to see whether the store has happened yet. Declared
  // after both vectors, the connection is dropped before they are destroyed.
  engine::ScopedConnection spy = PlayerData::CoinChanged().Connect([&](int before, int after) {
    calls.emplace_back(before, after);
    seen.push_back(PlayerData::Coin());
  });
  PlayerData::SetCoin(1500);
  PlayerData::SetCoin(1500);
  // The second call sets 1500 over 1500 and is still announced, so listeners must expect before
  // and after to be equal.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1000, 1500}, {1500, 1500}}));
  // During the first call the balance still reads 1000: a listener that needs the new amount must
  // take it from its argument.
  EXPECT_EQ(seen, (std::vector<int>{1000, 1500}));
  EXPECT_EQ(prefs_.GetInt("Coin", 0), 1500);
}

TEST_F(PlayerDataTest, MarketItemsAndCrossPromotionFlagsKeepTheirOwnKeys) {
  // Market items are stored under "MI_" followed by the id.
  PlayerData::SetMarketItem("17", 3);
  EXPECT_EQ(prefs_.GetInt("MI_17", 0), 3);
  EXPECT_EQ(PlayerData::GetMarketItem("17"), 3);

  // A promotion's name is used as the key without any prefix, so it could land on a record key;
  // the loop below covers the names refused for that.
  PlayerData::SetCrossPromoData("TankWars", 1);
  EXPECT_EQ(prefs_.GetInt("TankWars", 0), 1);
  EXPECT_EQ(PlayerData::GetCrossPromoData("TankWars"), 1);

  engine::LogCapture log;
  // Three ways to clash: a key that equals its property's name, a key that differs from it
  // (NoAdsPurchased is stored as "nas"), and a market item's key. The write and the read together
  // log two errors, and the read gives 0 although "MI_17" holds 3.
  for (const char* name : {"Coin", "nas", "MI_17"}) {
    SCOPED_TRACE(name);
    log.Clear();
    PlayerData::SetCrossPromoData(name, 0);
    EXPECT_EQ(PlayerData::GetCrossPromoData(name), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
  }
  // The refused writes of 0 changed nothing: the coin default and the market count from above are
  // still there.
  EXPECT_EQ(PlayerData::Coin(), 1000);
  EXPECT_EQ(PlayerData::GetMarketItem("17"), 3);
  // The log is cleared at the start of each round, so the messages for the last name are still in
  // it.
  EXPECT_TRUE(log.ContainsFragment("Cross-promotion name 'MI_17' is a player record key"));
}

}  // namespace
