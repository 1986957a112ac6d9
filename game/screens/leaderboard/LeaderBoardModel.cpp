#include "game/screens/leaderboard/LeaderBoardModel.h"

#include <algorithm>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

void LeaderBoardModel::Initialize() { leagueKey = PlayerData::LeagueData(); }

void LeaderBoardModel::SaveLeagueData(int xp) {
  const int allTimeXp = PlayerData::AllTimeXp() + xp;
  PlayerData::SetAllTimeXp(allTimeXp);

  const auto* board = UIModule::Instance() ? UIModule::Instance()->Get<ViewModels::LeaderBoardViewModel>() : nullptr;
  if (!board) return;
  std::vector<std::shared_ptr<LeagueItem>> leagues;
  for (const auto& league : board->allLeagues) {
    if (auto loaded = league.get()) leagues.push_back(std::move(loaded));
  }
  std::stable_sort(leagues.begin(), leagues.end(), [](const auto& a, const auto& b) { return a->rankID < b->rankID; });
  int cumulative = 0;
  for (const auto& league : leagues) {
    cumulative += league->leagueTresholdXp;
    if (cumulative <= allTimeXp) currentLeague = league;
  }
}

}  // namespace Models
