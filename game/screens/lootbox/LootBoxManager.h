#pragma once
// Managers::LootBoxManager: the schedule of the loot boxes that winning levels fills, and how far
// the player has come towards the next one.
//
//   auto [previous, now, box] = Managers::LootBoxManager::Instance()->GetLootBoxProgress(level);
//   if (box && std::abs(now - 1) < 0.01f) box->Collect();   // the box due at this level
//
// The schedule holds the scene's boxes (none in the shipped scene) and, appended when the
// component is created, one gacha case every 5 levels from 5 to 4995, quantity 1, whose codes
// cycle through caseName ("200", "300", "400"). Boxes are searched in list order. Main thread.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/foundation/LootBoxData.h"
#include "game/foundation/SingletonBehaviour.h"

namespace Managers {

class LootBoxManager : public Utilities::SingletonBehaviour<LootBoxManager> {
 public:
  static constexpr int kBoxEveryLevels = 5;
  static constexpr int kLastBoxLevel = 4995;

  static void DeclareFields(engine::FieldList<LootBoxManager>&) {}

  // (previous fill, new fill, box) for `level`: the box is the first whose rewardedAt is at least
  // `level`, none past the last one (fills 0 then). With p the level of the box before it (0 for
  // the first), previous fill = (level - p - 1) / (box level - p), new fill = (level - p) / (box
  // level - p). Reads only.
  std::tuple<float, float, std::shared_ptr<Models::LootBoxData>> GetLootBoxProgress(int level) const;
  // Whether a box is due at `level` (the hub map marks those levels).
  bool HasLootBox(int level) const;

  std::vector<std::shared_ptr<Models::LootBoxData>> lootBoxes;
  std::vector<std::string> caseName{"200", "300", "400"};

 protected:
  void OnCreate() override;
};

}  // namespace Managers
