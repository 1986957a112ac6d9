#pragma once
// GameConfig: the settings of the SDK's start-up, loaded from "Config/GameConfig"
// (QVUtility::LoadConfig<GameConfig>()): the frame rate and game scene the start-up releases,
// where the SDK player data is kept, the test devices, the two switches that change the start-up
// chain, and the game's own processes that the start-up waits for.
//
//   std::shared_ptr<GameConfig> config = Toskel::QVUtility::LoadConfig<GameConfig>();
//   if (config) engine::Application::setTargetFrameRate(config->TargetFrameRate);
//
// A plain settings asset, not a module's. Five fields carry a remote key (RemoteKeys); the
// remote-settings module overwrites them when it knows this asset. Remote values are outside
// input: one that does not fit its field (malformed JSON for TestDeviceIds, a negative sceneId)
// leaves the asset's value, with an Error line (CavishModule::SetRemoteField).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::GameUtilities::Models {

// Where the SDK player data is kept.
enum class DataType : std::int32_t {
  PlayerPrefs = 0,     // in the stored preferences
  PersistentData = 1,  // in a file in the persistent-data folder
};

}  // namespace QuillmoorGames::GameUtilities::Models

template <>
struct engine::EnumNames<QuillmoorGames::GameUtilities::Models::DataType> {
  static constexpr std::pair<QuillmoorGames::GameUtilities::Models::DataType, std::string_view> values[] = {
      {QuillmoorGames::GameUtilities::Models::DataType::PlayerPrefs, "PlayerPrefs"},
      {QuillmoorGames::GameUtilities::Models::DataType::PersistentData, "PersistentData"}};
};

namespace QuillmoorGames::GameUtilities::Models {

class GameConfig : public engine::SettingsAsset {
 public:
  // The remote keys of the fields that remote settings may overwrite.
  struct RemoteKeys {
    static constexpr std::string_view SceneId = "gameSceneId";
    static constexpr std::string_view OpenDebugMenuOnTestDevices = "openDebugMenuOnTestDevices";
    static constexpr std::string_view TestDeviceIds = "gameTestDeviceIds";  // a JSON array of strings
    static constexpr std::string_view IsTolvaneInitializationEssential = "IsTolvaneInitializationEssential";
    static constexpr std::string_view IsInternetRequiredForWistane = "IsInternetRequiredForWistane";
  };

  // The engine's target frame rate once the game scene is released.
  int TargetFrameRate = 120;
  // Where the SDK player data is kept.
  Models::DataType DataType = Models::DataType::PlayerPrefs;
  // The SDK player data saves after every change instead of on the global save event.
  bool AutoSave = false;
  // The build index of the game scene (0 or more).
  int sceneId = 1;
  // Run the test-device check.
  bool OpenDebugMenuOnTestDevices = false;
  // Advertising ids of test devices.
  std::vector<std::string> TestDeviceIds;
  // The ads step counts only once the ads module reports a final state.
  bool IsTolvaneInitializationEssential = true;
  // Leave the local-notification module out of the start-up chain while offline.
  bool IsInternetRequiredForWistane = false;
  // Names of the game's processes that the start-up also waits for.
  std::vector<std::string> CustomProcesses;

  static void DeclareFields(engine::FieldList<GameConfig>& fields);
};

}  // namespace QuillmoorGames::GameUtilities::Models
