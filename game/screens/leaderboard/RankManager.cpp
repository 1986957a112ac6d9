#include "game/screens/leaderboard/RankManager.h"

namespace Managers {

std::shared_ptr<Models::RankItem> RankManager::RankOf(int levelIndex) const {
  if (_rankItems.empty()) return nullptr;
  auto above = _rankItems.upper_bound(levelIndex);
  if (above == _rankItems.begin()) return above->second.get();
  return std::prev(above)->second.get();
}

bool RankManager::TryGetRankProgress(int levelIndex, std::shared_ptr<Models::RankItem>& previousRank,
                                     std::shared_ptr<Models::RankItem>& newRank) const {
  previousRank = RankOf(levelIndex - 1);
  newRank = RankOf(levelIndex);
  if (!previousRank || !newRank) return false;
  return previousRank->Id() != newRank->Id();
}

}  // namespace Managers
