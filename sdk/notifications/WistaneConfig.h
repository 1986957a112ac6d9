#pragma once
// WistaneConfig: the settings of the local-notification module, loaded from "Config/WistaneConfig"
// and handed to the remote-settings module by the module's load-time hook: every remote field takes
// the asset's value as its key's default (RemoteKeys). Whether the module needs the network to
// start is a setting too.

#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::WistaneModule {

class WistaneConfig : public Toskel::ModuleConfig {
 public:
  struct RemoteKeys {
    static constexpr std::string_view Enabled = "notificationsEnabled";
    static constexpr std::string_view ManualNotificationPermissionRequest = "manualNotificationPermissionRequest";
    static constexpr std::string_view TimeRangeStart = "notificationTimeRangeStart";
    static constexpr std::string_view TimeRangeEnd = "notificationTimeRangeEnd";
  };

  // Kept and remotely settable; the module does not read it.
  bool _manualNotificationPermissionRequest = false;
  // The daily delivery window, in hours of the local day.
  float timeRangeStart = 7;
  float timeRangeEnd = 22;
  // Seconds of real time the start waits for an answer to the permission prompt (or to a request
  // pending from before) before it goes on without one.
  float PermissionRequestTimeout = 60;

  bool ManualNotificationPermissionRequest() const { return _manualNotificationPermissionRequest; }

  static void DeclareFields(engine::FieldList<WistaneConfig>& fields);
};

}  // namespace QuillmoorGames::WistaneModule
