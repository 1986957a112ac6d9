/*
 * Checks loading assets from the Resources folder by path, both settings read field by field from
 * JSON and plain texts. A load gives a shared pointer or none, and the outcome is remembered until
 * it is unloaded, so asking again gives the same object and logs nothing more. Problems with a
 * file's content are logged with the file and the place in it, and either refuse the file or skip
 * one field. Many expected values come from data files, so the two have to change together.
 */
#include "platform/engine/BuiltinResources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/Memory.h"
#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

using testing::DerivedTestConfig;
using testing::LinkedConfig;
using testing::Position;
using testing::TestConfig;

class ResourcesTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine exists by the time the types are
  // registered. Files can name these types under "type".
  ResourcesTest() {
    RegisterLibrary("resources_test", [](LibraryTypes& types) { types.Asset<DerivedTestConfig>().Asset<LinkedConfig>(); });
  }

  LogCapture log;
  Engine engine{testing::TestSettings()};
};

TEST_F(ResourcesTest, LoadsASettingsAssetOnceAndEveryCallerSharesIt) {
  std::shared_ptr<TestConfig> config = BuiltinResources::Load<TestConfig>("Config/TestConfig");
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->enabled);
  EXPECT_EQ(config->frameRate, 30);
  EXPECT_FLOAT_EQ(config->stability, 1.5f);
  EXPECT_EQ(config->scene, "Polygon");
  EXPECT_EQ(config->devices, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_EQ(config->providers.at("levelIndex"), "Admost");
  EXPECT_EQ(config->position, Position::Top);
  EXPECT_FLOAT_EQ(config->window.start, 9);
  EXPECT_FLOAT_EQ(config->window.end, 22);  // not in the file: the default stays
  EXPECT_EQ(config->cap, 3);
  EXPECT_EQ(config->offset, (Vector3{1, 2, 3}));
  ASSERT_TRUE(config->notes.get());
  EXPECT_EQ(config->notes.get()->text(), "Remember the scope.\n");
  EXPECT_EQ(config->path(), "Config/TestConfig");
  EXPECT_EQ(config->name(), "TestConfig");
  EXPECT_EQ(config->typeName(), "TestConfig");
  // Compares addresses: an asset's fields are the one list that FieldsOf gives for its type.
  EXPECT_EQ(&config->fields(), &FieldsOf<TestConfig>());

  EXPECT_EQ(BuiltinResources::Load<TestConfig>("Config/TestConfig"), config);
  EXPECT_TRUE(log.entries().empty()) << log.messages().front();
}

// A path that is well formed but names no file is an ordinary answer and logs nothing, unlike a
// malformed path, which gives a warning.
TEST_F(ResourcesTest, AMissingResourceReadsAsNoneQuietly) {
  EXPECT_FALSE(BuiltinResources::Load<TestConfig>("Config/NoSuchConfig"));
  EXPECT_FALSE(BuiltinResources::Load<TextAsset>("Texts/NoSuchText"));
  EXPECT_FALSE(BuiltinResources::Exists("Config/NoSuchConfig"));
  EXPECT_TRUE(log.entries().empty());
}

// Uses no fixture, because the fixture's engine has a content folder.
TEST(Resources, WithoutAContentFolderNothingIsReadFromTheWorkingFolder) {
  LogCapture log;
  Engine engine;  // no content folder
  // Run where a Resources/ folder is at hand.
  std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(testing::TestDataPath());
  // The working folder belongs to the whole process, so it is put back when the scope ends,
  // however that happens; later tests would otherwise run in the wrong folder.
  struct Restore {
    std::filesystem::path path;
    ~Restore() { std::filesystem::current_path(path); }
  } restore{working};
  EXPECT_FALSE(BuiltinResources::Exists("Config/Partial"));
  EXPECT_FALSE(BuiltinResources::Load<TextAsset>("Config/Partial"));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheResourcesFolderNameNothing) {
  // The first path would lead to a file that exists if ".." were worked out, so it is refused for
  // its form and not for lack of a file.
  for (const char* path : {"Config/../Config/Partial", "/etc/hostname", "Config\\Partial", "./Config/Partial", "", "Config/"}) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_FALSE(BuiltinResources::Exists(path));
    EXPECT_FALSE(BuiltinResources::Load<TextAsset>(path));
    std::string expected = std::string(1, '"').append(path).append("\" is not a resource path; nothing loaded");
    EXPECT_TRUE(log.Contains(LogType::Warning, expected));
  }
  EXPECT_TRUE(BuiltinResources::Exists("Config/Partial"));
}

struct FileCase {
  const char* path;
  bool loaded;
  std::vector<std::pair<LogType, std::string>> lines;
};

TEST_F(ResourcesTest, DamagedFilesReadAsNoneAndNameTheFileAndThePlace) {
  // Broken JSON has no fields to point to, so its place is a line and column; otherwise it is a
  // path such as /Devices/1, the second device. Errors give none, while warnings leave a field at
  // its default and load the rest.
  const std::vector<FileCase> cases = {
      {"Config/Partial", true, {}},
      {"Config/Truncated",
       false,
       {{LogType::Error,
         "Resources/Config/Truncated.json is not valid JSON: parse error at line 3, column 16: syntax error while "
         "parsing value - invalid string: missing closing quote; last read: '\"Gam'; not loaded"}}},
      {"Config/WrongType",
       false,
       {{LogType::Error, "Resources/Config/WrongType.json at /FrameRate: expected a whole number, got a string; not loaded"}}},
      {"Config/WrongNested",
       false,
       {{LogType::Error, "Resources/Config/WrongNested.json at /Devices/1: expected a string, got a whole number; not loaded"}}},
      {"Config/UnknownType",
       false,
       {{LogType::Error, "Resources/Config/UnknownType.json at /type: " +
                             UnknownTypeMessage("settings-asset", "NoSuchConfig") + "; not loaded"}}},
      {"Config/NotAnObject",
       false,
       {{LogType::Error, "Resources/Config/NotAnObject.json at /: expected an object of field values, got a list; not loaded"}}},
      {"Config/Skips",
       true,
       {{LogType::Warning, "Resources/Config/Skips.json at /OldField: TestConfig has no field named \"OldField\"; skipped"},
        {LogType::Warning, "Resources/Config/Skips.json at /Position: \"Sideways\" names no Position; skipped"},
        {LogType::Warning, "Resources/Config/Skips.json at /Speed: TestConfig has no field named \"Speed\"; skipped"},
        {LogType::Warning, "Resources/Config/Skips.json at /Volume: 7 is outside Volume's range 0.0 to 5.0; skipped"}}},
  };
  for (const FileCase& test : cases) {
    SCOPED_TRACE(test.path);
    log.Clear();
    std::shared_ptr<TestConfig> config = BuiltinResources::Load<TestConfig>(test.path);
    EXPECT_EQ(bool(config), test.loaded);
    EXPECT_EQ(testing::LogLines(log), test.lines);
    if (config) {
      EXPECT_EQ(config->frameRate, test.path == std::string("Config/Partial") ? 45 : 30);
      EXPECT_EQ(config->scene, "Game");  // fields the file leaves out, or that are skipped, keep their defaults
      EXPECT_EQ(config->position, Position::Bottom);
      // 7 is above the range's 5.0, and the result is the default 3, not the nearest allowed value
      // 5.
      EXPECT_EQ(config->volume(), 3);
    }
    // The verdict is kept: a second load neither reads the file again nor logs again.
    log.Clear();
    // Holds for refused files too: config is then null, and the second load must give null again.
    EXPECT_EQ(BuiltinResources::Load<TestConfig>(test.path), config);
    EXPECT_TRUE(log.entries().empty());
  }
}

TEST_F(ResourcesTest, FilesNameTheirTypeAndAssetsReferToOtherAssets) {
  std::shared_ptr<TestConfig> asBase = BuiltinResources::Load<TestConfig>("Config/Derived");
  ASSERT_TRUE(asBase);
  auto* derived = dynamic_cast<DerivedTestConfig*>(asBase.get());
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->extra, "more");
  EXPECT_EQ(derived->frameRate, 90);
  // One object serves both types: the file was loaded as a TestConfig and is found again as the
  // DerivedTestConfig it names.
  EXPECT_EQ(BuiltinResources::Load<DerivedTestConfig>("Config/Derived"), asBase);
  EXPECT_FALSE(BuiltinResources::Load<LinkedConfig>("Config/Derived"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Config/Derived is a DerivedTestConfig, not a LinkedConfig"));

  log.Clear();
  std::shared_ptr<LinkedConfig> linked = BuiltinResources::Load<LinkedConfig>("Config/WithAssets");
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->plain.get(), BuiltinResources::Load<TestConfig>("Config/Partial"));
  auto inlined = std::dynamic_pointer_cast<DerivedTestConfig>(linked->inlined.get());
  ASSERT_TRUE(inlined);
  EXPECT_EQ(inlined->extra, "inline");
  EXPECT_EQ(inlined->path(), "");
  EXPECT_TRUE(linked->missing.empty());
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                "Resources/Config/WithAssets.json at /Missing: \"Config/NoSuchFile\" names no resource; skipped"}));

  // An asset loaded from a path is saved as that path, one written inline as an object with its
  // type and fields, and an empty reference as null.
  Json saved = FieldsOf<LinkedConfig>().Save(*linked);
  EXPECT_EQ(saved["Plain"], "Config/Partial");
  EXPECT_EQ(saved["Inline"]["type"], "DerivedTestConfig");
  EXPECT_EQ(saved["Inline"]["Extra"], "inline");
  EXPECT_EQ(saved["Missing"], nullptr);
}

TEST_F(ResourcesTest, TextResourcesAndTheBuildsCommitHash) {
  std::shared_ptr<TextAsset> notes = BuiltinResources::Load<TextAsset>("Texts/Notes");
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->text(), "Remember the scope.\n");
  // The same path can be held as a text and as settings side by side; the type asked for decides
  // which one is given.
  EXPECT_EQ(BuiltinResources::Load<TextAsset>("Config/Partial")->text(), "{ \"FrameRate\": 45 }\n");  // JSON read as text
  EXPECT_TRUE(BuiltinResources::Load<TestConfig>("Config/Partial"));                                 // and still as an asset

  // Written by the build from git; a build without git has none.
  if (std::shared_ptr<TextAsset> hash = BuiltinResources::Load<TextAsset>("commit_hash")) {
    // A full SHA-1 commit hash is 40 hex digits; a newline at the end would make it 41 and fail.
    EXPECT_EQ(hash->text().size(), 40u);
    EXPECT_EQ(hash->text().find_first_not_of("0123456789abcdef"), std::string::npos) << hash->text();
  } else {
    EXPECT_FALSE(BuiltinResources::Exists("commit_hash"));
  }
}

// Unloading forgets what only the cache holds, so a changed copy nobody kept reads from its file
// again, while an asset someone holds stays the one every loader gets.
TEST_F(ResourcesTest, UnloadingUnreferencedAssetsKeepsWhatIsHeldAndRereadsTheRest) {
  std::shared_ptr<TestConfig> held = BuiltinResources::Load<TestConfig>("Config/TestConfig");
  ASSERT_TRUE(held);
  // Changes the cached object itself through a pointer that is gone at the end of the line, so
  // only the cache still holds it.
  BuiltinResources::Load<TestConfig>("Config/Partial")->frameRate = 5;  // changed, then let go
  ASSERT_TRUE(BuiltinResources::Load<TextAsset>("Texts/Notes"));
  EXPECT_FALSE(BuiltinResources::Load<TestConfig>("Config/NoSuchConfig"));

  // Four loads lead to 2: held is still referenced, and the path that names no file has no asset
  // to unload.
  EXPECT_EQ(Memory::UnloadUnreferencedAssets(), 2u) << "the partial settings and the text";
  EXPECT_TRUE(log.Contains(LogType::Debug, "Unloaded 2 unreferenced assets"));
  EXPECT_EQ(BuiltinResources::Load<TestConfig>("Config/TestConfig"), held);
  // 5 here would mean the changed object had stayed in the cache.
  EXPECT_EQ(BuiltinResources::Load<TestConfig>("Config/Partial")->frameRate, 45) << "read from its file again";

  Memory::ReleaseUnused();
  EXPECT_TRUE(log.Contains(LogType::Debug, "Released unused memory"));
}

}  // namespace
}  // namespace engine
