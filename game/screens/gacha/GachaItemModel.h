#pragma once
// Models::GachaItemModel: one prize of a gacha case, a settings asset. Its shop entry says what is
// won (an item, or coins when it has none) and what a duplicate pays; `odd` is how many cells of
// the prize strip it gets, so a prize with odd 0 is shown in the case's content but never won.

#include <string>

#include "game/screens/shop/ShopManager.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "platform/render/Texture.h"

namespace Enumerations {

enum class GachaItemRarity { Common = 0, Uncommon = 1, Rare = 2 };

}  // namespace Enumerations

namespace Models {

class GachaItemModel : public engine::SettingsAsset {
 public:
  static void DeclareFields(engine::FieldList<GachaItemModel>& fields) {
    fields.Add("content", &GachaItemModel::content)
        .Add("gachaItemName", &GachaItemModel::gachaItemName)
        .Add("odd", &GachaItemModel::odd)
        .Add("gachaRarity", &GachaItemModel::gachaRarity)
        .Add("thumbnail", &GachaItemModel::thumbnail)
        .Add("listId", &GachaItemModel::listId);
  }

  // The shop entry: the item (none for a coin prize), the coins a duplicate or a coin prize pays,
  // the category.
  ShopItemModel content;
  // The name the prize show spells out, translated word by word.
  std::string gachaItemName;
  int odd = 0;
  Enumerations::GachaItemRarity gachaRarity = Enumerations::GachaItemRarity::Common;
  engine::AssetRef<engine::render::Sprite> thumbnail;
  int listId = 0;
};

}  // namespace Models
