#pragma once
// Models::ItemType: the two kinds of equipment, for the run's collected keys and the per-kind item
// settings.

namespace Models {

enum class ItemType { SniperGun = 0, Armor = 1 };

}  // namespace Models
