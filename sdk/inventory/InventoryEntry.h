#pragma once
// The inventory as the store "fendrel" keeps it under "inventory": an InventoryPayload record whose
// `items` list holds one InventoryEntry record (item id, quantity) per inventory entry.
//
//   KordinModule::StoredValue stored = ToStoredValue(InventoryPayload{{{"no_ads", 1}, {"coins", 250}}});
//   for (const KordinModule::StoredValue& item : *PayloadItems(stored)) {
//     if (std::optional<InventoryEntry> entry = EntryFromStoredValue(item)) { ... }
//   }
//
// The records are "QuillmoorGames.FendrelModule.InventoryPayload" (member "items", a list of
// entries) and "QuillmoorGames.FendrelModule.InventoryEntry" (members "itemId", a string, and
// "quantity", a 32-bit integer), of the library "Fendrel". Reading goes by the members, not by the
// type names, so records of the same shape under other names read too.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::FendrelModule {

struct InventoryEntry {
  std::string itemId;
  std::int32_t quantity = 0;

  // "item: <id>; quantity: <quantity>".
  std::string ToString() const;
  friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

struct InventoryPayload {
  std::vector<InventoryEntry> items;
};

KordinModule::StoredValue ToStoredValue(const InventoryEntry& entry);
KordinModule::StoredValue ToStoredValue(const InventoryPayload& payload);
// A payload record whose list holds `items` as they are (entry records, or anything kept from a load).
KordinModule::StoredValue PayloadOf(std::vector<KordinModule::StoredValue> items);

// The entry a stored record holds; none when it is no record, or "itemId" or "quantity" is missing
// or of another type.
std::optional<InventoryEntry> EntryFromStoredValue(const KordinModule::StoredValue& stored);
// The stored payload's list elements; none when `stored` is no record with an "items" list.
const std::vector<KordinModule::StoredValue>* PayloadItems(const KordinModule::StoredValue& stored);

}  // namespace QuillmoorGames::FendrelModule
