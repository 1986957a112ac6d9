/*
 * Binds field names to the members of the start-up settings and gives five of them a remote key,
 * by which an outside value can replace the asset's.
 */
#include "sdk/startup/GameConfig.h"

#include <limits>

#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::GameUtilities::Models {

using CavishModule::Attributes::RemoteSettingAttribute;

void GameConfig::DeclareFields(engine::FieldList<GameConfig>& fields) {
  // The keys are string views, so each is copied into a std::string for the attribute.
  // TestDeviceIds builds its attribute directly because it also has to select the JSON parser for
  // its list of strings.
  auto remote = [](std::string_view key) { return RemoteSettingAttribute(std::string(key)); };
  // DataType and AutoSave have no remote key. PlayerDataManager::Initialize reads them when it
  // opens the store, and a later change would not move a store already open.
  fields.Add("TargetFrameRate", &GameConfig::TargetFrameRate)
      .Add("DataType", &GameConfig::DataType)
      .Add("AutoSave", &GameConfig::AutoSave)
      // No build index is negative; whether the index is in the build list is the scene loader's to say.
      .Add("sceneId", &GameConfig::sceneId, remote(RemoteKeys::SceneId),
           engine::Range{0, static_cast<double>(std::numeric_limits<int>::max())})
      .Add("OpenDebugMenuOnTestDevices", &GameConfig::OpenDebugMenuOnTestDevices,
           remote(RemoteKeys::OpenDebugMenuOnTestDevices))
      .Add("TestDeviceIds", &GameConfig::TestDeviceIds,
           RemoteSettingAttribute(std::string(RemoteKeys::TestDeviceIds), false, RemoteSettingAttribute::Parser::JSON))
      .Add("IsTolvaneInitializationEssential", &GameConfig::IsTolvaneInitializationEssential,
           remote(RemoteKeys::IsTolvaneInitializationEssential))
      .Add("IsInternetRequiredForWistane", &GameConfig::IsInternetRequiredForWistane,
           remote(RemoteKeys::IsInternetRequiredForWistane))
      .Add("CustomProcesses", &GameConfig::CustomProcesses);
}

}  // namespace QuillmoorGames::GameUtilities::Models
