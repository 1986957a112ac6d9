/*
 * Holds the range's five prizes and tells from the rifle's remaining rounds when a visit is over.
 */
#include "game/gameplay/zones/TargetsManager.h"

#include "game/gameplay/weapon/Gun.h"

// A drawn index reads this table and both scene lists, so a row moved here has to move there too.
TargetsManager::TargetsManager()
    : TargetList{{250, false, "250Coin", 0},
                 {500, false, "500Coin", 0},
                 {750, false, "750Coin", 0},
                 {1000, false, "1000Coin", 0},
                 {0, true, "Skull", 0}} {}

void TargetsManager::DeclareFields(engine::FieldList<TargetsManager>& fields) {
  fields.Add("rewardImages", &TargetsManager::rewardImages).Add("FXList", &TargetsManager::FXList);
}

// Seven rounds left keep the visit going; six end it.
bool TargetsManager::CheckClip() const {
  const Gun* rifle = Gun::gun.get();
  return rifle && rifle->Clip <= kLastClip;
}
