#pragma once
// Fendrel: the SDK's inventory module. It knows the item catalogue (FendrelConfig's itemDatabase),
// how many of each item the player owns, keeps those quantities in the stored-preference store
// "fendrel" under "inventory", and tells listeners when items are added or removed.
//
//   engine::ScopedConnection noAds = Fendrel::ItemAdded().Connect([](const std::string& id, int quantity) { ... });
//   Fendrel::Instance().Initialize();        // the start-up chain does this
//   Fendrel::AddItem("no_ads", 1);
//   if (Fendrel::HasItem("no_ads")) ...
//
// Until the module is ready every query answers false, 0 or nothing and every change is ignored;
// ids the catalogue lacks are ignored too. Quantities:
//   AddItem(id, n)      an owned item: quantity + n, kept within 0..MaxQuantity (0..2^31-1 without
//                       a limit); a new one: an entry with n kept within the same bounds, at the end
//                       of the inventory. ItemAdded(id, n) for an owned item, (id, the new entry's
//                       quantity) for a new one. n of 0 or below is not refused.
//   RemoveItem(id, n)   only for an item with an entry: |n| less, never below 0; ItemRemoved(id,
//                       the amount actually taken, 0 when there was nothing).
//   SetOwnedQuantity    the RemoveItem or AddItem that brings the quantity to the asked one.
// An entry stays in the inventory at quantity 0 and is saved so. With FendrelConfig's AutoSave each
// change is saved before its event is raised; without it the inventory is saved on the global save
// event (GlobalEventsManager::Save: every pause change and quit). Stored entries of items the
// catalogue lacks are kept as they are and written back at every save, so an item that comes back
// in a later catalogue comes back with its quantity. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/inventory/FendrelConfig.h"
#include "sdk/inventory/IFendrelDataStore.h"
#include "sdk/inventory/Item.h"

namespace QuillmoorGames::FendrelModule {

namespace Models {
// One owned item in memory.
struct ItemEntry {
  std::shared_ptr<Item> item;
  std::int32_t quantity = 0;
};
}  // namespace Models

// Listeners of ItemAdded and ItemRemoved: the item id and the quantity.
using InventoryEventDelegate = void(const std::string& itemId, std::int32_t quantity);
using InventoryEvent = engine::Signal<InventoryEventDelegate>;

class FendrelDebugger;

class Fendrel : public Toskel::Module<Fendrel, FendrelConfig, FendrelDebugger> {
 public:
  using Module::Initialize;

  static constexpr std::string_view DefaultKordinID = "fendrel";
  static constexpr std::string_view InventoryKey = "inventory";
  static constexpr std::string_view SlotsKey = "inventorySlots";  // read at start and dropped; never written

  // True when ready and the item is owned with a quantity above 0.
  static bool HasItem(std::string_view itemId);
  // The owned quantity; 0 when not ready or not owned.
  static std::int32_t GetOwnedQuantity(std::string_view itemId);
  // True when ready, the item is in the catalogue and owned, has a limit and is at it or above.
  static bool IsMaxCapacity(std::string_view itemId);
  static void AddItem(std::string_view itemId, std::int32_t quantity);
  static void RemoveItem(std::string_view itemId, std::int32_t quantity);
  static void SetOwnedQuantity(std::string_view itemId, std::int32_t quantity);
  // The owned items in inventory order; empty when not ready.
  static std::vector<Models::ItemEntry> GetEntries();
  // Writes the inventory to the store; nothing when not ready.
  static void Save();

  static engine::Sink<InventoryEventDelegate> ItemAdded();
  static engine::Sink<InventoryEventDelegate> ItemRemoved();

  // Takes the store from `dataStore` (kept for the module's life), then the gated Initialize().
  void Initialize(std::shared_ptr<IFendrelDataStore> dataStore);

  Utilities::ILog& Logger() override { return *logger_; }

 protected:
  void Initialize(SetResult setResult) override;

 private:
  // The entry of an owned item, or none.
  Models::ItemEntry* FindEntry(std::string_view itemId);
  // The catalogue's item when the module is ready, else none.
  std::shared_ptr<Models::Item> CatalogueItem(std::string_view itemId) const;
  void Load();
  void Add(const std::shared_ptr<Models::Item>& item, std::int32_t quantity);
  void Remove(Models::ItemEntry& entry, std::int64_t quantity);
  void SaveIfAutoSave();
  bool AutoSave() const;

  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };

  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Fendrel");
  std::shared_ptr<IFendrelDataStore> _dataStore;  // none: DefaultDataStore
  std::shared_ptr<KordinModule::Kordin> _inventoryKordin;
  // The inventory in insertion order, and where each id is in it.
  std::vector<Models::ItemEntry> inventory_;
  std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> inventoryIndex_;
  // Stored entries of items the catalogue lacks (or that could not be read), written back as read.
  std::vector<KordinModule::StoredValue> keptEntries_;
  InventoryEvent itemAdded_;
  InventoryEvent itemRemoved_;
  engine::ScopedConnection saveOnGlobalEvent_;
};

}  // namespace QuillmoorGames::FendrelModule
