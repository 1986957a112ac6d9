#pragma once
// ScheduledNotification: what the local-notification module remembers of a notification it
// scheduled, kept in the store "Wistane" under "ScheduledNotifications" as a list of records
// "QuillmoorGames.WistaneModule.Models.ScheduledNotification" (members "Id", a 32-bit integer,
// "Repeating", a flag, and "DeliveryDate", a date-time), of the library "Wistane". Reading goes by
// the members; an entry that is no such record is left out.

#include <optional>
#include <string>
#include <vector>

#include "sdk/notifications/models/NotificationInfo.h"
#include "sdk/storage/KordinValue.h"

namespace QuillmoorGames::WistaneModule::Models {

struct ScheduledNotification {
  int Id = 0;
  bool Repeating = false;
  DateTime DeliveryDate;

  // "Id: 7, Repeating: False, DeliveryDate: 12/24/2026 18:00:00".
  std::string ToString() const;
  friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

}  // namespace QuillmoorGames::WistaneModule::Models

template <>
struct QuillmoorGames::KordinModule::KordinValue<std::vector<QuillmoorGames::WistaneModule::Models::ScheduledNotification>> {
  using List = std::vector<QuillmoorGames::WistaneModule::Models::ScheduledNotification>;
  static StoredValue ToStored(const List& notifications);
  static std::optional<List> FromStored(const StoredValue& value);
};
