/*
 * Declares small settings types whose field tables cover numbers, strings, a list, a map, an enum,
 * a nested struct, an optional and asset references. TestConfig and DerivedTestConfig build on
 * their parent's table through Base, which makes a chain of three levels. TestSettings points an
 * engine at the test content, and LogLines reduces a log capture to pairs that a test can compare.
 */
#pragma once
// Settings-asset types for the tests of field tables, resources and object files, and an engine
// whose content folder is tests/data.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/SettingsAsset.h"

namespace engine::testing {

// An attribute of the kind a higher layer defines: a remote-settings key.
struct RemoteKey {
  std::string key;
  bool useAsDefault = false;
};

enum class Position { Top = 0, Bottom = 1 };

}  // namespace engine::testing

// Stands outside engine::testing because a specialization must be declared in a scope that
// encloses its template. It comes before TestConfig, whose table uses the enum.
template <>
struct engine::EnumNames<engine::testing::Position> {
  static constexpr std::pair<engine::testing::Position, std::string_view> values[] = {
      {engine::testing::Position::Top, "Top"}, {engine::testing::Position::Bottom, "Bottom"}};
};

namespace engine::testing {

// A plain struct with a field table of its own, nested by value in TestConfig.
struct Window {
  float start = 8;
  float end = 22;
  static void DeclareFields(FieldList<Window>& fields) {
    fields.Add("Start", &Window::start);
    fields.Add("End", &Window::end);
  }
};

class BaseTestConfig : public SettingsAsset {
 public:
  bool enabled = true;
  static void DeclareFields(FieldList<BaseTestConfig>& fields) {
    fields.Add("Enabled", &BaseTestConfig::enabled, Label{"Module on"}, RemoteKey{"moduleEnabled"});
  }
};

class TestConfig : public BaseTestConfig {
 public:
  int frameRate = 60;
  float stability = 2.0f;
  std::string scene = "Game";
  std::vector<std::string> devices;
  std::map<std::string, std::string> providers;
  Position position = Position::Bottom;
  Window window;
  // Empty by default, so an unset cap differs from a cap of 0.
  std::optional<int> cap;
  Vector3 offset;
  AssetRef<TextAsset> notes;

  int volume() const { return volume_; }
  // Stores the value as given; the range of 0 to 5 stands only in the field table.
  void setVolume(int volume) { volume_ = volume; }

  static void DeclareFields(FieldList<TestConfig>& fields) {
    // Base brings in the parent's table, so Enabled is declared just once. Volume is the one entry
    // here that goes through a getter and a setter instead of a member pointer.
    fields.Base<BaseTestConfig>()
        .Add("FrameRate", &TestConfig::frameRate, Label{"Frame rate"}, RemoteKey{"gameFrameRate", true})
        .Add("Stability", &TestConfig::stability, Range{0, 10})
        .Add("Scene", &TestConfig::scene)
        .Add("Devices", &TestConfig::devices)
        .Add("Providers", &TestConfig::providers)
        .Add("Position", &TestConfig::position)
        .Add("Window", &TestConfig::window)
        .Add("Cap", &TestConfig::cap)
        .Add("Offset", &TestConfig::offset)
        .Add("Notes", &TestConfig::notes)
        .Add("Volume", &TestConfig::volume, &TestConfig::setVolume, Range{0, 5});
  }

 private:
  int volume_ = 3;
};

class DerivedTestConfig : public TestConfig {
 public:
  std::string extra;
  static void DeclareFields(FieldList<DerivedTestConfig>& fields) {
    fields.Base<TestConfig>().Add("Extra", &DerivedTestConfig::extra);
  }
};

class LinkedConfig : public SettingsAsset {
 public:
  AssetRef<TestConfig> plain;
  // The field is called "Inline" in the table; the member can't be named `inline`, a C++ keyword.
  AssetRef<TestConfig> inlined;
  AssetRef<TestConfig> missing;
  static void DeclareFields(FieldList<LinkedConfig>& fields) {
    fields.Add("Plain", &LinkedConfig::plain).Add("Inline", &LinkedConfig::inlined).Add("Missing", &LinkedConfig::missing);
  }
};

// Every captured line as (type, message), for comparing with a table.
inline std::vector<std::pair<LogType, std::string>> LogLines(const LogCapture& log) {
  std::vector<std::pair<LogType, std::string>> lines;
  for (const LogEntry& entry : log.entries()) lines.emplace_back(entry.type, entry.message);
  return lines;
}

// SNIPER_SOURCE_DIR isn't defined in this header; the build has to supply it as a string.
inline std::string TestDataPath() { return std::string(SNIPER_SOURCE_DIR) + "/platform/engine/tests/data"; }

inline ApplicationSettings TestSettings(std::string dataPath = {}) {
  ApplicationSettings settings;
  settings.contentPath = TestDataPath();
  settings.dataPath = std::move(dataPath);
  return settings;
}

}  // namespace engine::testing
