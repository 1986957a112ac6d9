/*
 * Keeps item settings by kind in memory and exchanges them with the scene file by name. ByName and
 * SetByName are the getter and setter of the one declared field, and both translate through the
 * same name table.
 */
#include "game/foundation/ItemManager.h"

#include <array>
#include <utility>

#include "platform/base/Log.h"

namespace Managers {

namespace {

using Models::ItemType;

// A kind without a row here is left out by ByName and cannot be set by SetByName, so a new kind
// needs a row and a larger array size.
constexpr std::array<std::pair<ItemType, std::string_view>, 2> kKindNames = {{
    {ItemType::SniperGun, "SniperGun"},
    {ItemType::Armor, "Armor"},
}};

std::map<std::string, Models::ItemSettings> ByName(const ItemManager& manager) {
  std::map<std::string, Models::ItemSettings> named;
  for (const auto& [kind, name] : kKindNames) {
    if (const Models::ItemSettings* settings = manager.GetItemSettings(kind)) named[std::string(name)] = *settings;
  }
  return named;
}

void SetByName(ItemManager& manager, std::map<std::string, Models::ItemSettings> named) {
  // The incoming map replaces the old settings instead of merging with them: a kind it does not
  // name has no settings afterwards.
  manager.itemSettings.clear();
  for (auto& [name, settings] : named) {
    bool known = false;
    for (const auto& [kind, kindName] : kKindNames) {
      if (name != kindName) continue;
      manager.itemSettings[kind] = std::move(settings);
      known = true;
    }
    if (!known) engine::Log::Warning({}, "ItemManager: no item kind is named '" + name + "'; its settings are left out");
  }
}

}  // namespace

void ItemManager::DeclareFields(engine::FieldList<ItemManager>& fields) { fields.Add("itemSettings", &ByName, &SetByName); }

const Models::ItemSettings* ItemManager::GetItemSettings(Models::ItemType itemType) const {
  const auto found = itemSettings.find(itemType);
  // The pointer leads into the map itself, so it must not be kept across a SetByName call, which
  // clears the entries.
  return found == itemSettings.end() ? nullptr : &found->second;
}

}  // namespace Managers
