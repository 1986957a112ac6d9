/*
 * Ties the three defaults of an item kind to the keys they are stored under.
 */
#include "game/foundation/ItemSettings.h"

namespace Models {

void ItemSettings::DeclareFields(engine::FieldList<ItemSettings>& fields) {
  fields.Add("defaultWeaponId", &ItemSettings::defaultWeaponId)
      .Add("defaultArmorId", &ItemSettings::defaultArmorId)
      .Add("rotationSpeed", &ItemSettings::rotationSpeed);
}

}  // namespace Models
