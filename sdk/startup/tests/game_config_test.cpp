/*
 * Checks where GameConfig's values come from: the asset under the test data, the built-in
 * defaults, and remote values written by SetRemoteField. The engine's content path picks the
 * asset, and the fixture resets singletons and logging around each test. The last two tests walk
 * the reflected field list: one pins which fields have a remote key, the other feeds values by key
 * and checks both the field and the error log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/QVUtility.h"
#include "sdk/core/module/RemoteSettingAttribute.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/startup/GameConfig.h"

namespace QuillmoorGames::GameUtilities::Models {
namespace {

using CavishModule::Attributes::RemoteSettingAttribute;
using Keys = GameConfig::RemoteKeys;

engine::ApplicationSettings TestApplication() {
  engine::ApplicationSettings settings;
  settings.identifier = "com.test.app";
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/startup/tests/data";
  return settings;
}

// Fields without the remote mark are skipped. An unknown key throws, so a mistyped or removed key
// fails the test instead of checking nothing.
const engine::Field& FieldWithKey(std::string_view key) {
  for (const engine::Field& field : engine::FieldsOf<GameConfig>()) {
    const auto* mark = field.Attribute<RemoteSettingAttribute>();
    if (mark && mark->Name() == key) return field;
  }
  throw std::invalid_argument("no field has the remote key " + std::string(key));
}

class GameConfigTest : public ::testing::Test {
 protected:
  // Members are built before this body runs and destroyed after the destructor's body, so both
  // resets happen while the engine and the log capture exist.
  GameConfigTest() { Reset(); }
  ~GameConfigTest() override { Reset(); }
  static void Reset() {
    Toskel::SingletonRegistry::Reset();
    Utilities::LogManager::Reset([] { return Utilities::FixedLoggerLevels{}; });
  }

  engine::Engine engine{TestApplication()};
  engine::LogCapture capture;
};

TEST_F(GameConfigTest, LoadsFromItsResourceAndKeepsTheDefaultsTheFileLeavesOut) {
  std::shared_ptr<GameConfig> config = Toskel::QVUtility::LoadConfig<GameConfig>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->path(), "Config/GameConfig");
  // The file's own value; the test on the bare asset shows that the built-in one is 120.
  EXPECT_EQ(config->TargetFrameRate, 90);
  EXPECT_EQ(config->DataType, DataType::PersistentData);
  EXPECT_EQ(config->TestDeviceIds, std::vector<std::string>{"device-a"});
  EXPECT_EQ(config->CustomProcesses, std::vector<std::string>{"WarmUpShaders"});
  EXPECT_FALSE(config->AutoSave);
  EXPECT_EQ(config->sceneId, 1);
  EXPECT_FALSE(config->OpenDebugMenuOnTestDevices);
  EXPECT_TRUE(config->IsTolvaneInitializationEssential);
  EXPECT_FALSE(config->IsInternetRequiredForWistane);
  EXPECT_EQ(Toskel::QVUtility::LoadConfig<GameConfig>(), config);  // one shared asset
}

// An asset that leaves fields out gets the built-in defaults for them.
TEST_F(GameConfigTest, AnAssetThatLeavesFieldsOutHasTheBuiltInDefaults) {
  engine::ApplicationSettings settings = TestApplication();
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/startup/tests/data/bare";
  // Clears the singletons made under the fixture's settings before a second engine with another
  // content path is built.
  Reset();
  engine::Engine bare(settings);
  std::shared_ptr<GameConfig> config = Toskel::QVUtility::LoadConfig<GameConfig>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->TargetFrameRate, 120);
  // Pins the number as well as the name: PlayerPrefs must stay the zero value of the enum.
  EXPECT_EQ(static_cast<int>(config->DataType), 0);
  EXPECT_EQ(config->DataType, DataType::PlayerPrefs);
  // Fields missing from an asset are normal and must not be logged as errors.
  EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
}

// Builds one line of text per remote field and compares the whole list in order, so adding,
// removing, renaming or moving a remote field fails here until the list is updated.
TEST_F(GameConfigTest, FiveFieldsAreRemoteNoneGivesTheDefaultAndOnlyTheDeviceListIsJson) {
  std::vector<std::string> remote;
  for (const engine::Field& field : engine::FieldsOf<GameConfig>()) {
    const auto* mark = field.Attribute<RemoteSettingAttribute>();
    if (!mark) continue;
    EXPECT_FALSE(mark->UseAsDefault()) << field.name();
    const bool json = mark->ParserType() == RemoteSettingAttribute::Parser::JSON;
    remote.push_back(field.name() + " <- " + mark->Name() + (json ? " (JSON)" : ""));
  }
  EXPECT_EQ(remote, (std::vector<std::string>{
                        "sceneId <- gameSceneId",
                        "OpenDebugMenuOnTestDevices <- openDebugMenuOnTestDevices",
                        "TestDeviceIds <- gameTestDeviceIds (JSON)",
                        "IsTolvaneInitializationEssential <- IsTolvaneInitializationEssential",
                        "IsInternetRequiredForWistane <- IsInternetRequiredForWistane",
                    }));
}

// Each case writes one value into a fresh config. The scene id must be a number that is not
// negative and fits an int: 4294967296 is 2 to the power 32, which would become 0 if cut to 32
// bits and pass for a real scene. The text 2 is refused as well, since only the device list is
// parsed from text.
TEST_F(GameConfigTest, RemoteValuesThatDoNotFitKeepTheAssetsValueWithAnErrorLine) {
  struct Case {
    const char* name;
    std::string_view key;
    engine::Json value;
    // What SetRemoteField must return. False also means that the field keeps its earlier value,
    // with or without an error line: empty text for the device list is refused silently.
    bool taken;
    std::string error;  // the Error line, empty when none
  };
  const std::vector<Case> cases = {
      {"device list replaced whole", Keys::TestDeviceIds, R"(["device-b", "device-c"])", true, ""},
      {"device list of numbers", Keys::TestDeviceIds, "[1, 2]", false,
       "Couldn't parse TestDeviceIds (string)->(list<string>): [1, 2]"},
      {"device list that is an object", Keys::TestDeviceIds, R"({"ids": ["x"]})", false,
       R"(Couldn't parse TestDeviceIds (string)->(list<string>): {"ids": ["x"]})"},
      {"device list that is no JSON", Keys::TestDeviceIds, "device-b,device-c", false,
       "Couldn't parse TestDeviceIds (string)->(list<string>): device-b,device-c"},
      {"device list empty text: nothing happens", Keys::TestDeviceIds, "", false, ""},
      {"scene id", Keys::SceneId, 2, true, ""},
      {"negative scene id", Keys::SceneId, -1, false, "Couldn't set value to: sceneId (int)"},
      {"scene id beyond an int", Keys::SceneId, 4294967296LL, false, "Couldn't set value to: sceneId (int)"},
      {"scene id as text", Keys::SceneId, "2", false, "Couldn't set value to: sceneId (int)"},
      {"debug menu switch", Keys::OpenDebugMenuOnTestDevices, true, true, ""},
      {"ads step switch", Keys::IsTolvaneInitializationEssential, false, true, ""},
      {"notifications switch", Keys::IsInternetRequiredForWistane, true, true, ""},
  };
  auto log = Utilities::LogManager::GetLogger("Cavish");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfig config;
    config.TestDeviceIds = {"device-a"};
    const engine::Field& field = FieldWithKey(c.key);
    // Read through the same reflected field as the later check, so one comparison serves lists,
    // numbers and switches.
    const engine::Json before = field.Get(config);
    // Drops the lines of earlier cases, so the errors read below belong to this one.
    capture.Clear();
    EXPECT_EQ(CavishModule::SetRemoteField(config, field, c.value, *log), c.taken);
    if (c.taken) {
      // A device list arrives as JSON text but is read back as a JSON array, so the text is parsed
      // before comparing; other accepted values compare as they are.
      const engine::Json expected = c.value.is_string() ? engine::Json::parse(c.value.get<std::string>()) : c.value;
      EXPECT_EQ(field.Get(config), expected);
    } else {
      EXPECT_EQ(field.Get(config), before);
    }
    std::vector<std::string> errors = capture.messages(engine::LogType::Error);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      // Must stop the test here, because front() on an empty vector is undefined.
      ASSERT_FALSE(errors.empty());
      // Cuts whatever follows the last line break that comes directly before a square bracket,
      // leaving the message itself. Without such a tail rfind gives npos, and substr keeps the
      // whole line.
      EXPECT_EQ(errors.front().substr(0, errors.front().rfind("\n[")), c.error);
    }
  }
}

}  // namespace
}  // namespace QuillmoorGames::GameUtilities::Models
