#pragma once
// Item: one entry of the inventory module's catalogue, a settings asset. Its id is the item's key
// everywhere: in the catalogue (FendrelConfig's itemDatabase), in the inventory and in the store.
// The game's item kinds (weapons, armors, keys) derive from it and register their own asset types.
//
//   Items/NoAds.json:   { "type": "Item", "id": "no_ads", "title": "No Ads", "maxQuantity": 1 }
//
//   std::shared_ptr<Item> coins = Item::Create("coins", "Coins", 0);   // made at run time
//   coins->MaxQuantity();                                               // 0: no limit

#include <cstdint>
#include <memory>
#include <string>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::FendrelModule::Models {

class Item : public engine::SettingsAsset {
 public:
  const std::string& Id() const { return id; }
  const std::string& Title() const { return title; }
  // The most the player may own; 0 or less: no limit.
  virtual std::int32_t MaxQuantity() const { return maxQuantity; }

  // A new item asset that no file holds.
  static std::shared_ptr<Item> Create(std::string id, std::string title, std::int32_t maxQuantity);

  // "Item id: <id>\nTitle: <title>\nMaxQuantity: <max>".
  std::string ToString() const;

  static void DeclareFields(engine::FieldList<Item>& fields);

 protected:
  std::string id;
  std::string title;
  bool consumable = false;  // obsolete: consumable isn't using anymore; nothing reads it
  std::int32_t maxQuantity = 0;
};

}  // namespace QuillmoorGames::FendrelModule::Models
