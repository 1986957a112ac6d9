#pragma once
// ItemDatabase: the inventory module's catalogue as a list, for the game's shop and screens: every
// item of FendrelConfig's itemDatabase, and lookups by id and by the game's item kinds.
//
//   std::vector<std::shared_ptr<Item>> all = ItemDatabase::GetItems();
//   auto weapons = ItemDatabase::Filter<WeaponItem>([](const WeaponItem& weapon) { return weapon.MaxQuantity() == 1; });
//   std::shared_ptr<WeaponItem> gun = ItemDatabase::Find<WeaponItem>("gun_01");   // none: unknown or no WeaponItem
//
// Inject (a load-time hook before the first scene) loads the settings and fills the list in the
// catalogue's id order, leaving out entries whose asset is missing. Before it, and without a
// settings asset, the catalogue is empty. Main thread.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "sdk/inventory/FendrelConfig.h"
#include "sdk/inventory/Item.h"

namespace QuillmoorGames::FendrelModule {

class ItemDatabase {
 public:
  using Item = Models::Item;

  // Loads the settings and builds the list again.
  static void Inject();

  static const std::vector<std::shared_ptr<Item>>& GetItems();
  // The items for which `predicate` holds, in catalogue order; an empty predicate takes all.
  static std::vector<std::shared_ptr<Item>> Filter(const std::function<bool(const Item&)>& predicate = {});
  // The same, among the items of kind T only.
  template <class T>
  static std::vector<std::shared_ptr<T>> Filter(const std::function<bool(const T&)>& predicate = {}) {
    std::vector<std::shared_ptr<T>> found;
    for (const std::shared_ptr<Item>& item : GetItems()) {
      auto typed = std::dynamic_pointer_cast<T>(item);
      if (typed && (!predicate || predicate(*typed))) found.push_back(std::move(typed));
    }
    return found;
  }
  // The catalogue's item under `id` as a T; none when the id is unknown, its asset is missing or
  // the item is of another kind. Another kind gives none rather than an error: a caller asks for
  // the kind it handles and already treats none as "not that item".
  template <class T = Item>
  static std::shared_ptr<T> Find(std::string_view id) {
    return std::dynamic_pointer_cast<T>(FindItem(id));
  }

 private:
  static std::shared_ptr<Item> FindItem(std::string_view id);
};

}  // namespace QuillmoorGames::FendrelModule
