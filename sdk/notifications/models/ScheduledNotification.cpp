/*
 * Turns the list of scheduled notifications into a value for the store and back, and writes one
 * entry as text for the log. ToStored and FromStored have to agree on the three member names and
 * their stored types, because reading finds a member by its name and takes it only in the type it
 * asks for.
 */
#include "sdk/notifications/models/ScheduledNotification.h"

#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::WistaneModule::Models {

std::string ScheduledNotification::ToString() const {
  return Utilities::Format("Id: {0}, Repeating: {1}, DeliveryDate: {2}", Id, Repeating, LocalDateTime{DeliveryDate});
}

}  // namespace QuillmoorGames::WistaneModule::Models

namespace QuillmoorGames::KordinModule {
namespace {

using WistaneModule::Models::ScheduledNotification;
constexpr const char* kLibrary = "Wistane";
constexpr const char* kType = "QuillmoorGames.WistaneModule.Models.ScheduledNotification";

}  // namespace

StoredValue KordinValue<std::vector<ScheduledNotification>>::ToStored(const List& notifications) {
  KordinModule::List list;
  list.elementType = TypeRef::Class(kType, kLibrary);
  for (const ScheduledNotification& notification : notifications) {
    // The cast fixes the stored type of the id to the std::int32_t that FromStored asks for.
    list.items.push_back(Record{kType,
                                kLibrary,
                                {{"Id", static_cast<std::int32_t>(notification.Id), {}},
                                 {"Repeating", notification.Repeating, {}},
                                 {"DeliveryDate", notification.DeliveryDate, {}}}});
  }
  return list;
}

std::optional<std::vector<ScheduledNotification>> KordinValue<std::vector<ScheduledNotification>>::FromStored(
    const StoredValue& value) {
  const auto* list = value.TryGet<KordinModule::List>();
  // A null value reads as an empty list, while a value of another kind gives nullopt, so a caller
  // can tell the two apart.
  if (!list) return value.IsNull() ? std::optional<List>(List{}) : std::nullopt;
  List notifications;
  for (const StoredValue& item : list->items) {
    const auto* record = item.TryGet<Record>();
    if (!record) continue;
    const StoredValue* id = record->Find("Id");
    const StoredValue* repeating = record->Find("Repeating");
    const StoredValue* date = record->Find("DeliveryDate");
    const auto* idValue = id ? id->TryGet<std::int32_t>() : nullptr;
    const auto* repeatingValue = repeating ? repeating->TryGet<bool>() : nullptr;
    const auto* dateValue = date ? date->TryGet<DateTime>() : nullptr;
    // One missing or wrongly typed member drops this entry alone; the others keep their order.
    if (!idValue || !repeatingValue || !dateValue) continue;
    notifications.push_back({*idValue, *repeatingValue, *dateValue});
  }
  return notifications;
}

}  // namespace QuillmoorGames::KordinModule
