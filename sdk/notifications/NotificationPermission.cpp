/*
 * Turns a permission status into text, with the log formatter's hook going through the same switch
 * so both spell it alike.
 */
#include "sdk/notifications/NotificationPermission.h"

namespace QuillmoorGames::WistaneModule {

std::string ToString(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested: return "NotRequested";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
    case PermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
    case PermissionStatus::RequestPending: return "RequestPending";
    case PermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
  }
  return std::to_string(static_cast<std::int32_t>(status));
}

// The format spec is ignored, so a status prints the same whatever follows the colon in its
// placeholder.
void AppendFormatted(std::string& out, PermissionStatus status, std::string_view) { out += ToString(status); }

}  // namespace QuillmoorGames::WistaneModule
