/*
 * Finds a level's rank in a sorted table and reports when a level brings a new one.
 */
#include "game/screens/leaderboard/RankManager.h"

#include "platform/base/Log.h"

namespace Managers {

void RankManager::DeclareFields(engine::FieldList<RankManager>& fields) {
  fields.Add("_rankItems", &RankManager::_rankItems);
}

void RankManager::OnStart() {
  if (_rankItems.empty()) engine::Log::Error({}, "[RankManager] the rank table is empty: no level has a rank");
}

int RankManager::GetNearestRankIndex(int levelIndex) const {
  if (_rankItems.empty()) return 0;
  // The map runs in ascending key order, so the walk can stop at the first key above the level.
  // With keys 1, 5 and 10, level 7 gives 5 and level 0 gives 1.
  int nearest = _rankItems.begin()->first;
  for (const auto& entry : _rankItems) {
    if (entry.first > levelIndex) break;
    nearest = entry.first;
  }
  return nearest;
}

std::shared_ptr<Models::RankItem> RankManager::GetRank(int levelIndex) const {
  if (_rankItems.empty()) return nullptr;
  auto exact = _rankItems.find(levelIndex);
  if (exact != _rankItems.end()) return exact->second.get();
  // The table is not empty here and the index is one of its keys, so at() cannot throw.
  return _rankItems.at(GetNearestRankIndex(levelIndex)).get();
}

bool RankManager::TryGetRankProgress(int levelIndex, std::shared_ptr<Models::RankItem>& previousRank,
                                     std::shared_ptr<Models::RankItem>& newRank) const {
  previousRank = GetRank(levelIndex - 1);
  newRank = GetRank(levelIndex);
  if (!previousRank || !newRank) return false;
  return previousRank->Id() != newRank->Id();
}

}  // namespace Managers
