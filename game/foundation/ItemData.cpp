/*
 * Declares the stored fields of the item records, one function per class. Each begins with the
 * fields of its base class, so a weapon carries the catalogue fields, then the common item fields,
 * then its own. The quoted names are the keys of the settings assets and have to match them letter
 * for letter, including spellings such as "gunDamege".
 */
#include "game/foundation/ItemData.h"

namespace Models {

void ItemData::DeclareFields(engine::FieldList<ItemData>& fields) {
  fields.Base<Item>()
      .Add("itemType", &ItemData::itemType)
      .Add("rewardValue", &ItemData::rewardValue)
      .Add("thumbnail", &ItemData::thumbnail)
      .Add("itemRarity", &ItemData::itemRarity);
}

void WeaponItem::DeclareFields(engine::FieldList<WeaponItem>& fields) {
  fields.Base<ItemData>()
      .Add("levelVision", &WeaponItem::levelVision)
      .Add("zoomType", &WeaponItem::zoomType)
      .Add("gunStability", &WeaponItem::gunStability)
      .Add("gunDamege", &WeaponItem::gunDamege)
      .Add("gunAmmo", &WeaponItem::gunAmmo)
      .Add("weaponScope", &WeaponItem::weaponScope)
      .Add("texture", &WeaponItem::texture)
      .Add("zoomValue", &WeaponItem::zoomValue)
      .Add("mecanicUI", &WeaponItem::mecanicUI);
}

void ArmorItem::DeclareFields(engine::FieldList<ArmorItem>& fields) {
  fields.Base<ItemData>().Add("texture", &ArmorItem::texture);
}

void GachaItem::DeclareFields(engine::FieldList<GachaItem>& fields) {
  fields.Base<ItemData>().Add("gachaItemType", &GachaItem::gachaItemType).Add("count", &GachaItem::count);
}

// A rank item adds no field, but still has to pass on its base's fields to have any.
void RankItem::DeclareFields(engine::FieldList<RankItem>& fields) { fields.Base<ItemData>(); }

}  // namespace Models
