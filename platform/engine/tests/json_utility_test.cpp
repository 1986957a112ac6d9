/*
 * Checks how records and maps are turned into JSON text and read back. A record lists its members
 * in DeclareFields, and JsonUtility uses that list for both directions. JsonUtility writes a map
 * as two arrays, m_keys and m_values, paired by index, whereas Save and Load of FieldsOf use an
 * object with the keys as member names. Reading overwrites a value that already exists, so several
 * tests start from filled ones to see what is kept.
 */
#include "platform/engine/JsonUtility.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

// A record used as a map value. The text takes its member names from the strings in DeclareFields,
// not from the C++ names.
struct Entry {
  std::string name;
  int count = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
  static void DeclareFields(FieldList<Entry>& fields) { fields.Add("name", &Entry::name).Add("count", &Entry::count); }
};

// Holds a map of strings, a map of records and a plain number, so one round trip covers all three.
struct Store {
  std::map<std::string, std::string> files;
  std::map<std::string, Entry> entries;
  int version = 1;
  friend bool operator==(const Store&, const Store&) = default;
  static void DeclareFields(FieldList<Store>& fields) {
    fields.Add("files", &Store::files).Add("entries", &Store::entries).Add("version", &Store::version);
  }
};

TEST(JsonUtilityTest, MapsAreParallelKeyAndValueArraysBothWays) {
  Store store;
  store.files = {{"https://a/1.png", "/data/1"}, {"https://a/2.png", "/data/2"}};
  store.entries = {{"x", {"X", 2}}};
  const std::string text = JsonUtility::ToJson(store);
  // Members come out sorted by name, not in the order declared: "entries" stands before "files",
  // and "count" before "name".
  EXPECT_EQ(text,
            R"({"entries":{"m_keys":["x"],"m_values":[{"count":2,"name":"X"}]},)"
            R"("files":{"m_keys":["https://a/1.png","https://a/2.png"],"m_values":["/data/1","/data/2"]},"version":1})");
  Store back;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(text, back));
  EXPECT_EQ(back, store);

  // A map at the top, as an old stored form keeps it.
  const std::map<std::string, std::string> top = {{"k", "v"}};
  EXPECT_EQ(JsonUtility::ToJson(top), R"({"m_keys":["k"],"m_values":["v"]})");
  std::map<std::string, std::string> read;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(top), read));
  EXPECT_EQ(read, top);
}

struct LevelTable {
  std::map<int, std::string> byLevel;
  static void DeclareFields(FieldList<LevelTable>& fields) { fields.Add("byLevel", &LevelTable::byLevel); }
};

// Whole-number keys: decimal text in an object, numbers in key and value lists; a key that is no
// whole number is dropped, the rest read.
TEST(JsonUtilityTest, MapsWithIntKeysReadAndWriteTheirKeysAsNumbers) {
  const std::map<int, std::string> table = {{-2, "m"}, {0, "a"}, {12, "b"}};
  // The keys are in numeric order, as std::map keeps them, and are written as numbers without
  // quotes.
  EXPECT_EQ(JsonUtility::ToJson(table), R"({"m_keys":[-2,0,12],"m_values":["m","a","b"]})");
  std::map<int, std::string> back;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(JsonUtility::ToJson(table), back));
  EXPECT_EQ(back, table);
  back.clear();
  // A key that is dropped takes the value at its index with it. 3 and the text "4" are read; "5b"
  // is refused whole and not read as 5. The call still succeeds.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"m_keys":[3,"4","x",1.5,"5b"],"m_values":["c","d","e","f","g"]})", back));
  EXPECT_EQ(back, (std::map<int, std::string>{{3, "c"}, {4, "d"}}));

  LevelTable levels;
  levels.byLevel = table;
  Json saved = FieldsOf<LevelTable>().Save(levels);
  // JSON member names must be text, so -2 becomes "-2" here.
  EXPECT_EQ(saved["byLevel"], (Json{{"-2", "m"}, {"0", "a"}, {"12", "b"}}));
  LevelTable read;
  std::string problem;
  // Load returns true although two keys are dropped: "seven" is no number, and 99999999999 doesn't
  // fit an int. The problem text is filled all the same.
  EXPECT_TRUE(FieldsOf<LevelTable>().Load(read, Json{{"byLevel", {{"0", "a"}, {"7", "h"}, {"seven", "x"}, {"99999999999", "y"}}}}, &problem));
  EXPECT_EQ(read.byLevel, (std::map<int, std::string>{{0, "a"}, {7, "h"}}));
  EXPECT_NE(problem.find("a key is a whole number, got"), std::string::npos) << problem;
}

TEST(JsonUtilityTest, ReadingIsLenientAboutShapeAndStrictAboutTypes) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    std::map<std::string, std::string> files;  // after the read, starting from {"old": "o"}
  };
  // In the first row the arrays sit one level down, under "files", so the map finds none at the
  // top and ends up empty. In the second, "b" has no value at its index and is left out. The
  // failing rows leave the old content alone.
  const std::vector<Case> cases = {
      {"a record read as a map has no arrays: empty", R"({"files":{"m_keys":["a"],"m_values":["b"]}})", true, {}},
      {"the shorter array wins", R"({"m_keys":["a","b"],"m_values":["1"]})", true, {{"a", "1"}}},
      {"a key that is no string is dropped", R"({"m_keys":[1,"b"],"m_values":["1","2"]})", true, {{"b", "2"}}},
      {"arrays that are no arrays", R"({"m_keys":"a","m_values":"b"})", false, {{"old", "o"}}},
      {"no JSON", "{not json", false, {{"old", "o"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old entry tells a map that was emptied from one that was not touched.
    std::map<std::string, std::string> files = {{"old", "o"}};
    EXPECT_EQ(JsonUtility::FromJsonOverwrite(c.text, files), c.ok);
    EXPECT_EQ(files, c.files);
  }
  Store store;
  store.version = 7;
  // A member that the record doesn't declare is passed over without failing the read.
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"unknown": 1, "files": {"m_keys": [], "m_values": []}})", store));
  EXPECT_EQ(store.version, 7) << "members the text leaves out keep their values";
}

}  // namespace
}  // namespace engine
