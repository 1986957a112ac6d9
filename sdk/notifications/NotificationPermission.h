#pragma once
// The operating system's permission to post notifications, as the local-notification module asks
// for it at its start: the current status, and a request that shows the system prompt and reports
// RequestPending until the user has answered. The phone's notification service provides it
// (Wistane::SetPermissionService); a device without one has no notifications.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace QuillmoorGames::WistaneModule {

enum class PermissionStatus : std::int32_t {
  NotRequested = 0,
  Allowed = 1,
  Denied = 2,
  DeniedDontAskAgain = 3,
  RequestPending = 4,
  NotificationsBlockedForApp = 5,
};

// The enumerator's name; the number for a value outside the list.
std::string ToString(PermissionStatus status);
void AppendFormatted(std::string& out, PermissionStatus status, std::string_view spec);

// One permission request: the system prompt is up from its creation until Status() leaves
// RequestPending.
class IPermissionRequest {
 public:
  virtual ~IPermissionRequest() = default;
  virtual PermissionStatus Status() const = 0;
};

class INotificationPermissionService {
 public:
  virtual ~INotificationPermissionService() = default;
  virtual PermissionStatus Status() const = 0;
  // Creates a request, which shows the system prompt.
  virtual std::shared_ptr<IPermissionRequest> RequestPermission() = 0;
};

}  // namespace QuillmoorGames::WistaneModule
