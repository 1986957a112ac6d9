/*
 * Checks the registry that ties component and asset types to names and to the library that
 * registered them. RegisterLibrary runs a library's callback, which adds its types; they can then
 * be found by name or by typeid. The registry outlives each test, so tests that need Lamp call
 * RegisterLampLibrary themselves and don't depend on which ran before.
 */
#include "platform/engine/LibraryTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ObjectFile.h"
#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class Lamp : public Component {
 public:
  float brightness = 1;
  static void DeclareFields(FieldList<Lamp>& fields) { fields.Add("Brightness", &Lamp::brightness); }
};
class OtherLamp : public Component {};
class Palette : public SettingsAsset {};
class Sketch : public SettingsAsset {};

// Counts how often the callback below really ran, across all tests in the process.
int lampLibraryRuns = 0;

// May be called any number of times: once the name is registered, later calls don't run the
// callback.
void RegisterLampLibrary() {
  RegisterLibrary("lamp_library", [](LibraryTypes& types) {
    ++lampLibraryRuns;
    types.Component<Lamp>().Asset<Palette>();
  });
}

TEST(LibraryTypes, ALibraryRegistersOnceAndItsEntriesKnowIt) {
  RegisterLampLibrary();
  RegisterLampLibrary();
  EXPECT_EQ(lampLibraryRuns, 1);
  // The library's name decides, not the callback: a different one under a taken name is refused
  // and not run.
  EXPECT_FALSE(RegisterLibrary("lamp_library", [](LibraryTypes&) { ADD_FAILURE() << "registered twice"; }));

  const RegisteredType<Component>* lamp = ComponentTypes::Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->library, "lamp_library");
  // Both lookups must give the very same entry, so the pointers are compared.
  EXPECT_EQ(ComponentTypes::Find(typeid(Lamp)), lamp);
  ASSERT_NE(AssetTypes::Find("Palette"), nullptr);
  EXPECT_EQ(AssetTypes::Find("Palette")->library, "lamp_library");
  std::vector<std::string> libraries = RegisteredLibraries();
  EXPECT_EQ(std::count(libraries.begin(), libraries.end(), "lamp_library"), 1);
}

TEST(LibraryTypes, AFileNamingATypeNoLibraryRegisteredSaysWhichLibrariesDid) {
  LogCapture log;
  Engine engine{testing::TestSettings()};
  RegisterLampLibrary();
  // Lamp is known and Heater is not, so the error has to point at index 1 of the components.
  const Json file = Json::parse(R"({"objects": [{"name": "Hall", "components": [{"type": "Lamp"}, {"type": "Heater"}]}]})");
  // One unknown type fails the whole read, even though the Lamp before it is fine.
  EXPECT_FALSE(ObjectFile::Read(file, "hall.json"));
  ASSERT_EQ(testing::LogLines(log).size(), 1u);
  const std::string line = testing::LogLines(log)[0].second;
  EXPECT_THAT(line, HasSubstr("hall.json at /objects/0/components/1/type: no component type is named \"Heater\""));
  EXPECT_THAT(line, HasSubstr("the libraries registered are "));
  EXPECT_THAT(line, HasSubstr("lamp_library"));
  EXPECT_THAT(line, HasSubstr("so the one that defines it is not registered"));
}

TEST(LibraryTypes, ATypeKnownByUseIsFoundByTypeButNotByNameUntilItsLibraryRegistersIt) {
  // Makes an entry with the type's own name but no library. The reference is used again after the
  // registration below, so the entry must stay where it is.
  const RegisteredType<SettingsAsset>& used = AssetTypes::KnownByUse<Sketch>();
  EXPECT_EQ(AssetTypes::Find(typeid(Sketch)), &used);
  EXPECT_EQ(used.name, "Sketch");
  EXPECT_TRUE(used.library.empty());
  EXPECT_EQ(AssetTypes::Find("Sketch"), nullptr);

  // Registers the type under another name than its own; the entry is then found as "Drawing".
  RegisterLibrary("sketch_library", [](LibraryTypes& types) { types.Asset<Sketch>("Drawing"); });
  EXPECT_EQ(AssetTypes::Find("Drawing"), &used);  // the same entry, now named
  EXPECT_EQ(used.library, "sketch_library");
}

TEST(LibraryTypes, ASecondTypeUnderATakenNameIsAnErrorNamingBothLibraries) {
  LogCapture log;
  RegisterLampLibrary();
  RegisterLibrary("rival_library", [](LibraryTypes& types) { types.Component<OtherLamp>("Lamp"); });
  // The first type keeps the name. The second is still registered and can be found by its typeid,
  // though not as "Lamp".
  EXPECT_EQ(ComponentTypes::Find("Lamp")->type, &typeid(Lamp));
  EXPECT_EQ(ComponentTypes::Find(typeid(OtherLamp))->library, "rival_library");
  ASSERT_EQ(testing::LogLines(log).size(), 1u);
  EXPECT_EQ(testing::LogLines(log)[0].first, LogType::Error);
  EXPECT_THAT(testing::LogLines(log)[0].second, HasSubstr("\"Lamp\" already names engine::(anonymous namespace)::Lamp of lamp_library; "
                                                         "engine::(anonymous namespace)::OtherLamp of rival_library"));
}

}  // namespace
}  // namespace engine
