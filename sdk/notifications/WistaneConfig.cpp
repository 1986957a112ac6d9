/*
 * Ties the settings' stored names to their members in one table; the entries made with a remote
 * key can be set remotely, while the network flag and the permission timeout carry none.
 */
#include "sdk/notifications/WistaneConfig.h"

#include <string>

#include "sdk/core/module/RemoteSettingAttribute.h"

namespace QuillmoorGames::WistaneModule {

using CavishModule::Attributes::RemoteSettingAttribute;

void WistaneConfig::DeclareFields(engine::FieldList<WistaneConfig>& fields) {
  auto remote = [](std::string_view key) { return RemoteSettingAttribute(std::string(key), true); };
  // Shared by both ends of the daily window; 24 lies above the largest hour HourOfDay gives, 23:59
  // as about 23.98.
  const engine::Range hours{0, 24};
  // Enabled and InternetRequired are members of the base config, listed here under this module's
  // names.
  fields.Base<ModuleConfig>()
      .Add("Enabled", &ModuleConfig::Enabled, remote(RemoteKeys::Enabled))
      .Add("_manualNotificationPermissionRequest", &WistaneConfig::_manualNotificationPermissionRequest,
           remote(RemoteKeys::ManualNotificationPermissionRequest))
      .Add("timeRangeStart", &WistaneConfig::timeRangeStart, remote(RemoteKeys::TimeRangeStart), hours)
      .Add("timeRangeEnd", &WistaneConfig::timeRangeEnd, remote(RemoteKeys::TimeRangeEnd), hours)
      .Add("_internetRequiredOnAndroid", &ModuleConfig::InternetRequired)
      .Add("PermissionRequestTimeout", &WistaneConfig::PermissionRequestTimeout, engine::Range{0, 3600});
}

}  // namespace QuillmoorGames::WistaneModule
