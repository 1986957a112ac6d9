/*
 * Keeps owned quantities in a vector in insertion order, with an index from id to position beside
 * it. Start-up picks a data store, reads the stored entries and sorts them into the live inventory
 * or a list kept as read. Changes then pass the ready and catalogue checks on their way to Add or
 * Remove, which update the entry, raise the event and save if the setting asks for it. Entries are
 * not erased one by one, which keeps the indexed positions valid; Load empties the vector and the
 * index together.
 */
#include "sdk/inventory/Fendrel.h"

#include <algorithm>
#include <limits>

#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/inventory/FendrelDebugger.h"
#include "sdk/inventory/InventoryEntry.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::FendrelModule {
namespace {

using KordinModule::Kordin;
using KordinModule::KordinError;
using KordinModule::StoredValue;
using Models::Item;
using Models::ItemEntry;

std::string_view NameOf(KordinError error) {
  switch (error) {
    case KordinError::Unknown:
      return "Unknown";
    case KordinError::CorruptedFile:
      return "CorruptedFile";
  }
  return "Unknown";
}

// The quantity an item may reach: its limit, or the largest count there is.
std::int64_t UpperBound(const Item& item) {
  const std::int32_t limit = item.MaxQuantity();
  return limit > 0 ? limit : std::numeric_limits<std::int32_t>::max();
}

// Takes 64 bits so that a caller's sum can't overflow before it is clamped: with a limit of 10, 8
// + 5 = 13 gives 10, and 3 - 7 = -4 gives 0.
std::int32_t Bounded(std::int64_t quantity, const Item& item) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(quantity, 0, UpperBound(item)));
}

}  // namespace

// ---- start ----

void Fendrel::Initialize(std::shared_ptr<IFendrelDataStore> dataStore) {
  _dataStore = std::move(dataStore);
  Initialize();
}

void Fendrel::Initialize(SetResult setResult) {
  IFendrelDataStore& dataStore = _dataStore ? *_dataStore : DefaultDataStore::Instance();
  _inventoryKordin = dataStore.GetKordin([logger = logger_](KordinError error) {
    logger->Error("Error loading fendrel kordin: " + std::string(NameOf(error)));
  });
  Load();
  // Needed only when changes aren't saved as they happen; the choice is made once, at start.
  if (!AutoSave()) saveOnGlobalEvent_ = Toskel::Managers::GlobalEventsManager::Save().Subscribe([] { Save(); });
  setResult(Toskel::InitializationResult::Initialized);
}

void Fendrel::Load() {
  inventory_.clear();
  inventoryIndex_.clear();
  keptEntries_.clear();
  if (!_inventoryKordin) return;
  const auto stored = _inventoryKordin->TryGet<StoredValue>(InventoryKey);
  if (!stored) return;
  const std::vector<StoredValue>* items = PayloadItems(stored.Value());
  if (!items) {
    logger_->ErrorFormat("The stored inventory is no inventory payload ({0}); the inventory starts empty.",
                         KordinModule::DescribeStoredType(stored.Value()));
    return;
  }
  std::shared_ptr<FendrelConfig> config = Config();
  for (const StoredValue& stored : *items) {
    const std::optional<InventoryEntry> entry = EntryFromStoredValue(stored);
    // Without a config no item is found, so the entries all go to the kept list instead of being
    // lost.
    std::shared_ptr<Item> item = entry && config ? config->FindItem(entry->itemId) : nullptr;
    // What can't be taken into the inventory is written back as it was read: an item left out of
    // this build's catalogue keeps the quantity the player owned for a build that lists it again.
    if (!entry) {
      logger_->Warn("A stored inventory entry can't be read; it is kept as stored.");
    } else if (!item) {
      logger_->DebugFormat("Keeping inventory entry {0} - {1}: the item database has no such item.", entry->itemId,
                           entry->quantity);
    } else if (inventoryIndex_.contains(entry->itemId)) {
      logger_->WarnFormat("The stored inventory holds {0} twice; the first entry counts, the other is kept as stored.",
                          entry->itemId);
      // Clearing item sends the duplicate down the kept path below: with coins 5 and then coins 7
      // stored, the inventory gets 5 and the 7 is only written back.
      item = nullptr;
    }
    if (!item) {
      keptEntries_.push_back(stored);
      continue;
    }
    logger_->DebugFormat("Load inventory entry: {0} - {1}", entry->itemId, entry->quantity);
    if (entry->quantity < 0) logger_->WarnFormat("Inventory entry {0} holds {1}; it counts as 0.", entry->itemId, entry->quantity);
    // The size before push_back is the position the new entry will take, so the index is filled
    // first.
    inventoryIndex_.emplace(entry->itemId, inventory_.size());
    inventory_.push_back({std::move(item), std::max(entry->quantity, 0)});
  }
}

// ---- queries ----

Models::ItemEntry* Fendrel::FindEntry(std::string_view itemId) {
  auto found = inventoryIndex_.find(itemId);
  // The pointer leads into inventory_ and holds only until the next push_back, which may move the
  // entries.
  return found == inventoryIndex_.end() ? nullptr : &inventory_[found->second];
}

std::shared_ptr<Models::Item> Fendrel::CatalogueItem(std::string_view itemId) const {
  if (!Ready()) return nullptr;
  std::shared_ptr<FendrelConfig> config = Config();
  return config ? config->FindItem(itemId) : nullptr;
}

bool Fendrel::HasItem(std::string_view itemId) { return GetOwnedQuantity(itemId) > 0; }

std::int32_t Fendrel::GetOwnedQuantity(std::string_view itemId) {
  Fendrel& module = Instance();
  if (!module.Ready()) return 0;
  const ItemEntry* entry = module.FindEntry(itemId);
  return entry ? entry->quantity : 0;
}

bool Fendrel::IsMaxCapacity(std::string_view itemId) {
  Fendrel& module = Instance();
  std::shared_ptr<Item> item = module.CatalogueItem(itemId);
  const ItemEntry* entry = item ? module.FindEntry(itemId) : nullptr;
  // Load doesn't cap a stored quantity, so 15 can be held against a limit of 10; hence the test
  // for at or above.
  return entry && item->MaxQuantity() > 0 && entry->quantity >= item->MaxQuantity();
}

std::vector<Models::ItemEntry> Fendrel::GetEntries() {
  Fendrel& module = Instance();
  return module.Ready() ? module.inventory_ : std::vector<ItemEntry>{};
}

// ---- changes ----

void Fendrel::AddItem(std::string_view itemId, std::int32_t quantity) {
  Fendrel& module = Instance();
  if (std::shared_ptr<Item> item = module.CatalogueItem(itemId)) module.Add(item, quantity);
}

void Fendrel::RemoveItem(std::string_view itemId, std::int32_t quantity) {
  Fendrel& module = Instance();
  if (!module.CatalogueItem(itemId)) return;
  if (ItemEntry* entry = module.FindEntry(itemId)) module.Remove(*entry, quantity);
}

void Fendrel::SetOwnedQuantity(std::string_view itemId, std::int32_t quantity) {
  Fendrel& module = Instance();
  std::shared_ptr<Item> item = module.CatalogueItem(itemId);
  if (!item) return;
  ItemEntry* entry = module.FindEntry(itemId);
  const std::int32_t owned = entry ? entry->quantity : 0;
  // Owned quantities are never negative, so quantity - owned fits; owned - quantity may not.
  if (quantity < owned && entry) module.Remove(*entry, std::int64_t{owned} - quantity);
  // owned is the quantity from before, so this can't also run after a Remove. With 4 owned, asking
  // for 7 adds 3, asking for 4 does nothing, and asking for -2 removes all 4.
  if (quantity > owned) module.Add(item, quantity - owned);
}

void Fendrel::Add(const std::shared_ptr<Models::Item>& item, std::int32_t quantity) {
  const std::string id = item->Id();
  std::int32_t reported = quantity;
  if (ItemEntry* entry = FindEntry(id)) {
    entry->quantity = Bounded(std::int64_t{entry->quantity} + quantity, *item);
  } else {
    // A new entry reports what it really got: 15 against a limit of 10 reports 10, and -3 makes an
    // entry of 0.
    reported = Bounded(quantity, *item);
    inventoryIndex_.emplace(id, inventory_.size());
    inventory_.push_back({item, reported});
  }
  itemAdded_.Emit(id, reported);
  SaveIfAutoSave();
}

void Fendrel::Remove(Models::ItemEntry& entry, std::int64_t quantity) {
  const std::string id = entry.item->Id();
  const std::int32_t before = entry.quantity;
  // In 64 bits even the smallest 32-bit value can change sign. With 3 owned, asking for 5 or -5
  // leaves 0 and reports 3 as removed.
  const std::int64_t amount = quantity < 0 ? -quantity : quantity;
  entry.quantity = static_cast<std::int32_t>(std::max<std::int64_t>(before - amount, 0));
  const std::int32_t removed = before - entry.quantity;
  // entry refers into inventory_ and must not be used after this call, as a listener that adds a
  // new item may move the storage. The save comes after the event, so listeners see the new
  // quantity before it is stored.
  itemRemoved_.Emit(id, removed);
  SaveIfAutoSave();
}

// ---- saving ----

bool Fendrel::AutoSave() const {
  std::shared_ptr<FendrelConfig> config = Config();
  return !config || config->AutoSave;
}

void Fendrel::SaveIfAutoSave() {
  if (AutoSave()) Save();
}

void Fendrel::Save() {
  Fendrel& module = Instance();
  if (!module.Ready() || !module._inventoryKordin) return;
  std::vector<StoredValue> items;
  items.reserve(module.inventory_.size() + module.keptEntries_.size());
  for (const ItemEntry& entry : module.inventory_) items.push_back(ToStoredValue(InventoryEntry{entry.item->Id(), entry.quantity}));
  // Kept entries go after the live ones because Load counts the first entry of an id: a kept
  // duplicate written first would replace the live quantity at the next start.
  items.insert(items.end(), module.keptEntries_.begin(), module.keptEntries_.end());
  Kordin& store = *module._inventoryKordin;
  store.Set(std::string(InventoryKey), PayloadOf(std::move(items)));
  // With AutoSave the store wrote on Set (the default data store takes its own flag from the same
  // setting); without it, this is the save of the global save event.
  if (!module.AutoSave()) store.Save();
}

engine::Sink<InventoryEventDelegate> Fendrel::ItemAdded() { return Instance().itemAdded_; }
engine::Sink<InventoryEventDelegate> Fendrel::ItemRemoved() { return Instance().itemRemoved_; }

// ---- the default store ----

std::shared_ptr<KordinModule::Kordin> DefaultDataStore::GetKordin(KordinModule::KordinErrorHandler error) {
  std::shared_ptr<FendrelConfig> config = Fendrel::Config();
  // This condition has to match Fendrel::AutoSave(): when that is true, Save makes no store.Save()
  // call and relies on the store writing on Set.
  return Kordin::PlayerPrefs(std::string(Fendrel::DefaultKordinID), std::move(error), !config || config->AutoSave);
}

}  // namespace QuillmoorGames::FendrelModule
