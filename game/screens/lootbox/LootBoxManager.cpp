/*
 * Builds the box schedule once and answers questions about it by linear search. GetLootBoxProgress
 * takes the first match, so the list has to be in ascending level order for the result to be the
 * nearest box.
 */
#include "game/screens/lootbox/LootBoxManager.h"

#include <algorithm>

namespace Managers {

void LootBoxManager::OnCreate() {
  if (caseName.empty()) return;
  for (int level = kBoxEveryLevels, index = 0; level <= kLastBoxLevel; level += kBoxEveryLevels, ++index) {
    auto box = std::make_shared<Models::GachaLootBox>();
    // The index wraps round the names: level 20 has index 3, and with three names 3 % 3 = 0 picks
    // the first again.
    const std::string& code = caseName[static_cast<std::size_t>(index) % caseName.size()];
    box->rewardId = code;
    box->adRewardId = code;
    box->rewardedAt = level;
    box->quantity = 1;
    lootBoxes.push_back(std::move(box));
  }
}

std::tuple<float, float, std::shared_ptr<Models::LootBoxData>> LootBoxManager::GetLootBoxProgress(int level) const {
  int previousLevel = 0;
  for (const std::shared_ptr<Models::LootBoxData>& box : lootBoxes) {
    if (!box) continue;
    if (box->rewardedAt >= level) {
      const float span = static_cast<float>(box->rewardedAt - previousLevel);
      // From level 1 up the span is positive, since skipped boxes lie below the level; this keeps
      // a first box at level 0 from dividing by zero.
      if (span <= 0) return {1.0f, 1.0f, box};
      // Level 7 between boxes at 5 and 10 gives (7 - 5 - 1) / 5 = 0.2 and (7 - 5) / 5 = 0.4.
      return {static_cast<float>(level - previousLevel - 1) / span, static_cast<float>(level - previousLevel) / span,
              box};
    }
    previousLevel = box->rewardedAt;
  }
  return {0.0f, 0.0f, nullptr};
}

bool LootBoxManager::HasLootBox(int level) const {
  return std::any_of(lootBoxes.begin(), lootBoxes.end(),
                     [level](const std::shared_ptr<Models::LootBoxData>& box) { return box && box->rewardedAt == level; });
}

}  // namespace Managers
