/*
 * Turns inventory entries into generic stored records and back. Writing goes from entry to record
 * to one payload record, and PayloadOf builds that payload for both fresh entries and elements
 * kept from a load. Reading takes two steps, the list first and then one element at a time, so an
 * element that is no entry does not cost the caller the others.
 */
#include "sdk/inventory/InventoryEntry.h"

#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::FendrelModule {
namespace {

using KordinModule::List;
using KordinModule::Record;
using KordinModule::StoredValue;
using KordinModule::TypeRef;

constexpr const char* kLibrary = "Fendrel";
constexpr const char* kEntryType = "QuillmoorGames.FendrelModule.InventoryEntry";
constexpr const char* kPayloadType = "QuillmoorGames.FendrelModule.InventoryPayload";

}  // namespace

std::string InventoryEntry::ToString() const { return Utilities::Format("item: {0}; quantity: {1}", itemId, quantity); }

StoredValue ToStoredValue(const InventoryEntry& entry) {
  return Record{kEntryType, kLibrary, {{"itemId", entry.itemId, {}}, {"quantity", entry.quantity, {}}}};
}

StoredValue ToStoredValue(const InventoryPayload& payload) {
  std::vector<StoredValue> items;
  items.reserve(payload.items.size());
  for (const InventoryEntry& entry : payload.items) items.push_back(ToStoredValue(entry));
  return PayloadOf(std::move(items));
}

StoredValue PayloadOf(std::vector<StoredValue> items) {
  List list;
  // The list names its element type itself, so even an empty inventory is written as a list of
  // entries.
  list.elementType = TypeRef::Class(kEntryType, kLibrary);
  list.items = std::move(items);
  return Record{kPayloadType, kLibrary, {{"items", std::move(list), {}}}};
}

std::optional<InventoryEntry> EntryFromStoredValue(const StoredValue& stored) {
  const auto* record = stored.TryGet<Record>();
  if (!record) return std::nullopt;
  const StoredValue* itemId = record->Find("itemId");
  const StoredValue* quantity = record->Find("quantity");
  const auto* id = itemId ? itemId->TryGet<std::string>() : nullptr;
  // The type must match exactly: a quantity held as a 64-bit 2 gives no entry, not a narrowed one.
  const auto* count = quantity ? quantity->TryGet<std::int32_t>() : nullptr;
  if (!id || !count) return std::nullopt;
  return InventoryEntry{*id, *count};
}

const std::vector<StoredValue>* PayloadItems(const StoredValue& stored) {
  const auto* record = stored.TryGet<Record>();
  const StoredValue* items = record ? record->Find("items") : nullptr;
  const auto* list = items ? items->TryGet<List>() : nullptr;
  // Points into `stored`, so it must not outlive that value.
  return list ? &list->items : nullptr;
}

}  // namespace QuillmoorGames::FendrelModule
