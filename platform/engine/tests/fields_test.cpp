/*
 * Checks how a class's declared fields are listed, read, written, saved and loaded through its
 * FieldTable, using TestConfig as the sample. A value passes as JSON through Field::Set, which
 * either stores it or leaves the field alone and explains why. Load and Save do the same for a
 * whole object, and the last test covers references to scene objects, which need an object file
 * around them.
 */
#include "platform/engine/ObjectFieldCodecs.h"

#include <gtest/gtest.h>

#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

using testing::Position;
using testing::RemoteKey;
using testing::TestConfig;

std::vector<std::string> Names(const FieldTable& table) {
  std::vector<std::string> names;
  for (const Field& field : table) names.push_back(field.name());
  return names;
}

TEST(FieldTable, ListsFieldsOnceWithKindsDefaultsAndAttributes) {
  const FieldTable& table = FieldsOf<TestConfig>();
  EXPECT_EQ(table.typeName(), "TestConfig");
  // The base's field comes first, followed by the derived type's own.
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Enabled", "FrameRate", "Stability", "Scene", "Devices", "Providers",
                                                    "Position", "Window", "Cap", "Offset", "Notes", "Volume"}));

  const Field& enabled = *table.Find("Enabled");  // declared by the base, seen from the derived type
  EXPECT_EQ(enabled.kind(), FieldKind::Bool);
  // The owner is the type whose table was asked for, even for a field that the base declares.
  EXPECT_EQ(enabled.ownerType(), typeid(TestConfig));
  EXPECT_EQ(enabled.Attribute<Label>()->text, "Module on");
  EXPECT_EQ(enabled.Attribute<RemoteKey>()->key, "moduleEnabled");
  EXPECT_EQ(enabled.defaultValue(), Json(true));

  const Field& frameRate = *table.Find("FrameRate");
  EXPECT_EQ(frameRate.kind(), FieldKind::Int);
  EXPECT_EQ(frameRate.typeName(), "int");
  EXPECT_TRUE(frameRate.Attribute<RemoteKey>()->useAsDefault);
  EXPECT_EQ(frameRate.Attribute<Range>(), nullptr);
  EXPECT_EQ(frameRate.defaultValue(), Json(60));

  EXPECT_EQ(table.Find("Devices")->typeName(), "list<string>");
  EXPECT_EQ(table.Find("Position")->kind(), FieldKind::Enum);
  // An enum's default is given as its number, the same form that Save writes.
  EXPECT_EQ(table.Find("Position")->defaultValue(), Json(1));
  EXPECT_EQ(table.Find("Window")->kind(), FieldKind::Record);
  EXPECT_EQ(table.Find("Window")->defaultValue(), (Json{{"Start", 8.0}, {"End", 22.0}}));
  EXPECT_EQ(table.Find("Notes")->kind(), FieldKind::Asset);
  EXPECT_EQ(table.Find("Volume")->defaultValue(), Json(3));
  EXPECT_EQ(table.Find("Nothing"), nullptr);
  // The base has a table of its own, which the derived type's additions don't touch.
  EXPECT_EQ(FieldsOf<testing::BaseTestConfig>().size(), 1u);
}

// One value offered to one field of a new TestConfig. For a refused value, the state afterwards is
// the field's default, since nothing was stored.
struct SetCase {
  const char* field;
  Json value;
  bool accepted;
  Json after;            // what Get gives afterwards
  const char* problem;   // the reason, when refused
};

TEST(Field, SetAcceptsFittingValuesAndLeavesTheFieldAloneOtherwise) {
  // A float with no fraction counts as whole, so 30.0 fits an int and 30.5 doesn't. 5000000000 is
  // whole but above 2147483647, the largest 32-bit int. A record keeps the members that aren't
  // mentioned, whereas one bad element refuses a whole list, and the problem then starts with its
  // index, as in "/1".
  const std::vector<SetCase> cases = {
      {"FrameRate", 30, true, 30, ""},
      {"FrameRate", 30.0, true, 30, ""},
      {"FrameRate", 30.5, false, 60, "/: expected a whole number, got 30.5"},
      {"FrameRate", "30", false, 60, "/: expected a whole number, got a string"},
      {"FrameRate", 5000000000LL, false, 60, "/: 5000000000 is out of range for int"},
      {"Stability", 7, true, 7.0, ""},
      {"Stability", 11, false, 2.0, "/: 11 is outside Stability's range 0.0 to 10.0"},
      {"Enabled", 1, false, true, "/: expected true or false, got a whole number"},
      {"Scene", nullptr, true, "", ""},
      {"Devices", Json::array({"x", "y"}), true, Json::array({"x", "y"}), ""},
      {"Devices", Json::array({"x", 2}), false, Json::array(), "/1: expected a string, got a whole number"},
      {"Providers", Json{{"k", "v"}}, true, Json{{"k", "v"}}, ""},
      {"Position", "Top", true, 0, ""},
      {"Position", 0, true, 0, ""},
      {"Position", "Sideways", false, 1, "/: \"Sideways\" names no Position"},
      {"Window", Json{{"End", 20}}, true, Json{{"Start", 8.0}, {"End", 20.0}}, ""},
      {"Window", Json{{"Middle", 1}}, true, Json{{"Start", 8.0}, {"End", 22.0}}, ""},
      {"Cap", 4, true, 4, ""},
      {"Cap", nullptr, true, nullptr, ""},
      {"Offset", Json::array({1, 2, 3}), true, Json::array({1.0, 2.0, 3.0}), ""},
      {"Offset", Json::array({1, 2}), false, Json::array({0.0, 0.0, 0.0}), "/: expected [x, y, z], got [1,2]"},
      {"Volume", 4, true, 4, ""},
      {"Volume", 9, false, 3, "/: 9 is outside Volume's range 0.0 to 5.0"},
  };
  for (const SetCase& test : cases) {
    SCOPED_TRACE(std::string(test.field) + " = " + test.value.dump());
    // Made anew for each case, so that an accepted value can't show up as the starting state of
    // the next.
    TestConfig config;
    const Field& field = *FieldsOf<TestConfig>().Find(test.field);
    std::string problem;
    EXPECT_EQ(field.Set(config, test.value, &problem), test.accepted);
    EXPECT_EQ(field.Get(config), test.after);
    // An accepted value leaves the problem text empty, even for the Window record with the unknown
    // member "Middle".
    EXPECT_EQ(problem, test.accepted ? "" : test.problem);
  }
}

TEST(Field, SetTextTakesJsonOrPlainTextForStrings) {
  TestConfig config;
  const FieldTable& table = FieldsOf<TestConfig>();
  EXPECT_TRUE(table.Find("FrameRate")->SetText(config, "45"));
  // Not valid JSON, but a string field takes such text as it is. The Bool field below has no such
  // way out and refuses "yes".
  EXPECT_TRUE(table.Find("Scene")->SetText(config, "Polygon"));
  EXPECT_TRUE(table.Find("Devices")->SetText(config, R"(["d1","d2"])"));
  std::string problem;
  EXPECT_FALSE(table.Find("Enabled")->SetText(config, "yes", &problem));
  EXPECT_EQ(problem, "not JSON: yes");
  EXPECT_EQ(config.frameRate, 45);
  EXPECT_EQ(config.scene, "Polygon");
  EXPECT_EQ(config.devices, (std::vector<std::string>{"d1", "d2"}));
  EXPECT_TRUE(config.enabled);
}

TEST(Field, ValueGivesTheMemberOfTheRightTypeOnly) {
  TestConfig config;
  const FieldTable& table = FieldsOf<TestConfig>();
  int* frameRate = table.Find("FrameRate")->Value<int>(config);
  ASSERT_NE(frameRate, nullptr);
  *frameRate = 25;
  // The pointer leads to the member itself, so a write through it takes effect at once and passes
  // by the checks that Set makes.
  EXPECT_EQ(config.frameRate, 25);
  // The type must match exactly: an int member isn't offered as a float.
  EXPECT_EQ(table.Find("FrameRate")->Value<float>(config), nullptr);
  EXPECT_EQ(table.Find("Volume")->Value<int>(config), nullptr);  // a property has no member
  EXPECT_NE(table.Find("Enabled")->Value<bool>(config), nullptr);
}

TEST(FieldTable, SaveAndLoadRoundTripAndReportUnknownNames) {
  TestConfig original;
  original.frameRate = 12;
  original.devices = {"x"};
  original.position = Position::Top;
  original.cap = 2;
  Json saved = FieldsOf<TestConfig>().Save(original);
  EXPECT_EQ(saved["Position"], 0);  // enums are written as numbers

  TestConfig copy;
  std::string problem;
  EXPECT_TRUE(FieldsOf<TestConfig>().Load(copy, saved, &problem)) << problem;
  // Compares the saved forms, which covers every listed field at once, including those the test
  // left at their defaults.
  EXPECT_EQ(FieldsOf<TestConfig>().Save(copy), saved);

  saved["Unknown"] = 1;
  // An unknown name doesn't make Load fail: it returns true and still fills in the problem. A
  // caller who wants to know about such names has to read the text as well as the result.
  EXPECT_TRUE(FieldsOf<TestConfig>().Load(copy, saved, &problem));
  EXPECT_EQ(problem, "/Unknown: TestConfig has no field named \"Unknown\"");
}

TEST(FieldReader, ReferencesOutsideAnObjectFileAreSkipped) {
  // Local to the test: a static DeclareFields is all that a type needs to get a field table here.
  struct Holder {
    SceneObject target;
    static void DeclareFields(FieldList<Holder>& fields) { fields.Add("Target", &Holder::target); }
  };
  Holder holder;
  std::string problem;
  EXPECT_FALSE(FieldsOf<Holder>().Find("Target")->Set(holder, 3, &problem));
  EXPECT_EQ(problem, "/: a reference to a scene object (3) only means something inside an object file");
  // Null refers to nothing, so it needs no object file to make sense of it and is accepted
  // anywhere.
  EXPECT_TRUE(FieldsOf<Holder>().Find("Target")->Set(holder, nullptr));
}

}  // namespace
}  // namespace engine
