#pragma once
// FendrelConfig: the inventory module's settings, loaded from "Config/FendrelConfig": the catalogue
// of items (item id to item asset) and whether every change is saved at once.
//
//   Config/FendrelConfig.json:
//   { "AutoInitialize": false, "AutoSave": true,
//     "itemDatabase": { "no_ads": "Items/NoAds", "coins": "Items/Coins" } }
//
// A catalogue entry names an item asset by resource path (or holds one inline, {"type": ...}) under
// the item's id. An entry whose asset is missing or damaged, or whose item has another id, is in the
// file but not in the catalogue (ItemDatabase::Inject says so). The module never needs the network.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"
#include "sdk/core/module/ModuleConfig.h"
#include "sdk/inventory/Item.h"

namespace QuillmoorGames::FendrelModule {

class FendrelConfig : public Toskel::ModuleConfig {
 public:
  // Item id to item, in ascending id order.
  std::map<std::string, engine::AssetRef<Models::Item>> itemDatabase;
  // Every inventory change is written at once; off: written on the global save event.
  bool AutoSave = true;

  // The catalogue's item `itemId`; none when the id is not listed, its asset is missing or the asset
  // is of another item.
  std::shared_ptr<Models::Item> FindItem(std::string_view itemId) const;

  static void DeclareFields(engine::FieldList<FendrelConfig>& fields);
};

}  // namespace QuillmoorGames::FendrelModule
