#pragma once
// Managers::InventoryManager: the game's front over the inventory module (Fendrel): ownership
// queries, adds and removes, the coin count kept as an inventory item, and at every start the
// migration of the legacy inventory that older versions kept in the player record.
//
//   auto* inventory = Managers::InventoryManager::Instance();
//   inventory->Initialize();                             // once per start, by the game's start
//   if (!inventory->CheckInventory("0")) inventory->AddItem("0", 1);
//
// Every query goes to the module, so until the module is ready every item reads as not owned,
// quantities read 0 and adds and removes change nothing. Case keys and cases are counted in the
// player record; their inventory quantity reads 0. Main thread.

#include <memory>
#include <string_view>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "sdk/inventory/InventoryEntry.h"
#include "sdk/inventory/Item.h"

namespace Managers {

// The legacy inventory: the player record's "Inventory" text, {"list":[{"itemId":..,"quantity":..}]}.
struct Inventory {
  std::vector<QuillmoorGames::FendrelModule::InventoryEntry> list;
};

class InventoryManager : public Utilities::SingletonBehaviour<InventoryManager> {
 public:
  // The inventory item that holds the second coin count.
  static constexpr std::string_view CoinKey = "aa-Player-Coin";

  Inventory inventory;

  // Reads the legacy inventory and gives one piece of every listed item that is not owned (every
  // start: an item given away since comes back). Text that is not valid JSON is an Error and counts
  // as the empty list; entries without a string "itemId" are passed over.
  void Initialize();

  bool CheckInventory(std::string_view itemId) const;
  // The owned quantity; 0 for a case key or case (GachaItem) and for an item not owned.
  int GetQuantity(std::string_view itemId) const;
  // The catalogue record of an owned item; none when it is not owned.
  std::shared_ptr<QuillmoorGames::FendrelModule::Models::Item> GetItemData(std::string_view itemId) const;
  // Logs "Inventory AddItem: <id>", then adds `quantity` unless it is 0.
  void AddItem(std::string_view itemId, int quantity);
  // Adds `quantity` when the item is not owned; true when it did.
  bool AddItemIfNotExist(std::string_view itemId, int quantity);
  // Removes `quantity` of an owned item; true when the owned quantity went down.
  bool RemoveItem(std::string_view itemId, int quantity);

  int GetCoin() const;
  void AddCoin(int quantity);
  void RemoveCoin(int quantity);
};

}  // namespace Managers
