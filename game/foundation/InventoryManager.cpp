/*
 * Turns the player record's legacy list into owned items and forwards ownership, quantity and coin
 * calls to the static Fendrel module, which holds the counts. Initialize parses the text, keeps
 * the result in the public inventory field and grants what is not owned; the other methods here do
 * not read that field. GetQuantity relies on GetItemData, because the type of the catalogue record
 * decides whether the module's count is used.
 */
#include "game/foundation/InventoryManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/foundation/ItemData.h"
#include "game/foundation/PlayerData.h"
#include "platform/base/Log.h"
#include "sdk/inventory/Fendrel.h"

namespace Managers {

namespace {

using QuillmoorGames::FendrelModule::Fendrel;
using QuillmoorGames::FendrelModule::InventoryEntry;

// The legacy text as the plain-record reader takes it: members of the wrong type keep their
// defaults. Not JSON at all: an Error, and the empty list.
Inventory ParseLegacy(const std::string& text) {
  Inventory parsed;
  // The false argument turns parse exceptions off: malformed text comes back as a discarded value,
  // which the next test catches.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    engine::Log::Error({}, "<INVENTORY> The legacy inventory is not valid JSON; read as empty: " + text);
    return parsed;
  }
  // Valid JSON of another shape, such as a top-level array or an object without "list", gives the
  // empty list without an Error.
  if (!document.is_object()) return parsed;
  const auto list = document.find("list");
  if (list == document.end() || !list->is_array()) return parsed;
  for (const nlohmann::json& element : *list) {
    InventoryEntry entry;
    if (element.is_object()) {
      if (auto id = element.find("itemId"); id != element.end() && id->is_string()) entry.itemId = id->get<std::string>();
      if (auto quantity = element.find("quantity"); quantity != element.end() && quantity->is_number_integer()) {
        entry.quantity = quantity->get<std::int32_t>();
      }
    }
    parsed.list.push_back(std::move(entry));
  }
  return parsed;
}

}  // namespace

void InventoryManager::Initialize() {
  inventory = ParseLegacy(Models::PlayerData::Inventory());
  for (const InventoryEntry& entry : inventory.list) {
    if (entry.itemId.empty()) continue;
    // The listed quantity is not used: an entry with quantity 5 still gives one piece. Testing
    // ownership first keeps a repeated id, or a later start, from adding another piece to an owned
    // item.
    if (!Fendrel::HasItem(entry.itemId)) Fendrel::AddItem(entry.itemId, 1);
  }
}

bool InventoryManager::CheckInventory(std::string_view itemId) const { return Fendrel::HasItem(itemId); }

int InventoryManager::GetQuantity(std::string_view itemId) const {
  // GetItemData gives null for an item not owned, and casting null gives null, so that case falls
  // through to the module's count.
  if (std::dynamic_pointer_cast<Models::GachaItem>(GetItemData(itemId))) return 0;
  return Fendrel::GetOwnedQuantity(itemId);
}

std::shared_ptr<QuillmoorGames::FendrelModule::Models::Item> InventoryManager::GetItemData(std::string_view itemId) const {
  if (!Fendrel::HasItem(itemId)) return nullptr;
  for (const auto& entry : Fendrel::GetEntries()) {
    // An entry may come without a catalogue record, so the pointer is tested before its id is
    // read.
    if (entry.item && entry.item->Id() == itemId) return entry.item;
  }
  return nullptr;
}

void InventoryManager::AddItem(std::string_view itemId, int quantity) {
  engine::Log::Info({}, "Inventory AddItem: " + std::string(itemId));
  // Only 0 is stopped here; a negative quantity reaches the module as it is.
  if (quantity != 0) Fendrel::AddItem(itemId, quantity);
}

bool InventoryManager::AddItemIfNotExist(std::string_view itemId, int quantity) {
  if (Fendrel::HasItem(itemId)) return false;
  Fendrel::AddItem(itemId, quantity);
  return true;
}

bool InventoryManager::RemoveItem(std::string_view itemId, int quantity) {
  if (!Fendrel::HasItem(itemId)) return false;
  // The count is read before and after the call, so the result reports what really changed: 3
  // owned and 2 removed compares 1 with 3 and gives true, while an unchanged count gives false.
  const int before = Fendrel::GetOwnedQuantity(itemId);
  Fendrel::RemoveItem(itemId, quantity);
  return Fendrel::GetOwnedQuantity(itemId) < before;
}

int InventoryManager::GetCoin() const { return Fendrel::GetOwnedQuantity(CoinKey); }

void InventoryManager::AddCoin(int quantity) { Fendrel::AddItem(CoinKey, quantity); }

void InventoryManager::RemoveCoin(int quantity) { Fendrel::RemoveItem(CoinKey, quantity); }

}  // namespace Managers
