/*
 * Passes the module's permission questions to the phone's notification service and carries its
 * status numbers over by value, so both enumerations must keep the same numbering.
 */
#include "sdk/notifications/android/AndroidNotificationPermission.h"

#include "platform/os/Notifications.h"

namespace QuillmoorGames::WistaneModule::Android {
namespace {

class Request final : public IPermissionRequest {
 public:
  explicit Request(os::NotificationPermissionRequest request) : request_(std::move(request)) {}
  // Asks the held request anew at each call, so a caller can poll it until the user has answered.
  PermissionStatus Status() const override { return static_cast<PermissionStatus>(request_.Status()); }

 private:
  os::NotificationPermissionRequest request_;
};

}  // namespace

PermissionStatus AndroidNotificationPermission::Status() const {
  return static_cast<PermissionStatus>(os::NotificationService::PermissionStatus());
}

std::shared_ptr<IPermissionRequest> AndroidNotificationPermission::RequestPermission() {
  return std::make_shared<Request>(os::NotificationService::RequestPermission());
}

}  // namespace QuillmoorGames::WistaneModule::Android
