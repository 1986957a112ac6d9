#pragma once
// The game's item records: each is an entry of the inventory module's catalogue (an Item, with its
// id, title and limit) and the game's description of the item. Settings assets under "Items/":
//
//   Items/Weapon_0.json:
//   { "type": "WeaponItem", "id": "0", "title": "Hunter", "maxQuantity": 1, "itemType": 0,
//     "gunDamege": 70, "gunStability": 2.0, "gunAmmo": 6, "zoomType": 0, "zoomValue": 4 }
//
// Enumerations are written as their numbers. CanBuy is set by the shop at run time and not stored.

#include <string>

#include "platform/engine/BuiltinResources.h"
#include "platform/render/Texture.h"
#include "sdk/inventory/Item.h"

namespace Models {

class ItemData : public QuillmoorGames::FendrelModule::Models::Item {
 public:
  // The item's kind. purchaseItem (1) and subscriptionItem (7) are reserved and carry no behaviour.
  enum class Type {
    gameItem = 0,
    purchaseItem = 1,
    adItem = 2,
    gachaItem = 3,
    gachaItemCoin = 4,
    awardItem = 5,
    specialAwardItem = 6,
    subscriptionItem = 7,
  };

  Type itemType = Type::gameItem;
  int rewardValue = 0;  // rewarded ads that unlock it in the shop; 0: not unlocked with ads
  engine::AssetRef<engine::render::Sprite> thumbnail;
  bool CanBuy = false;  // the shop sells it for coins (else it shows the level that unlocks it)
  engine::AssetRef<engine::render::Sprite> itemRarity;

  static void DeclareFields(engine::FieldList<ItemData>& fields);
};

// The scope's vision mode.
enum class Visions { Default = 0, NightDefaultMode = 1, TrijiconThermal = 2, VulcanMGNight = 3 };
enum class ZoomMecanicType { Default = 0, oldType = 1, newType = 2 };

class WeaponItem : public ItemData {
 public:
  Visions levelVision = Visions::Default;
  ZoomMecanicType zoomType = ZoomMecanicType::Default;
  float gunStability = 0;
  int gunDamege = 0;
  int gunAmmo = 0;  // magazine size
  engine::AssetRef<engine::render::Texture> weaponScope;
  engine::AssetRef<engine::render::Texture> texture;
  int zoomValue = 0;  // the magnification, shown after an "x"
  bool mecanicUI = false;

  static void DeclareFields(engine::FieldList<WeaponItem>& fields);
};

class ArmorItem : public ItemData {
 public:
  engine::AssetRef<engine::render::Texture> texture;

  static void DeclareFields(engine::FieldList<ArmorItem>& fields);
};

enum class GachaItemType { Key = 0, Case = 1 };

// A case key or a case. How many the player holds is counted in the player record, not in the
// inventory.
class GachaItem : public ItemData {
 public:
  GachaItemType gachaItemType = GachaItemType::Key;
  int count = 0;

  static void DeclareFields(engine::FieldList<GachaItem>& fields);
};

// The item record of a league rank: its id, title and thumbnail.
class RankItem : public ItemData {
 public:
  static void DeclareFields(engine::FieldList<RankItem>& fields);
};

}  // namespace Models
