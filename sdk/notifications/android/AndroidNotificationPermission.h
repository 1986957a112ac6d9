#pragma once
// The permission to post notifications as the phone's notification service gives it, for the
// module's start (Wistane::SetPermissionService). The game host installs it.

#include <memory>

#include "sdk/notifications/NotificationPermission.h"

namespace QuillmoorGames::WistaneModule::Android {

class AndroidNotificationPermission final : public INotificationPermissionService {
 public:
  PermissionStatus Status() const override;
  std::shared_ptr<IPermissionRequest> RequestPermission() override;
};

}  // namespace QuillmoorGames::WistaneModule::Android
