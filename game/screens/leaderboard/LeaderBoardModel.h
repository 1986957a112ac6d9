#pragma once
// Models::LeaderBoardModel: the league board's state. SaveLeagueData is the one place where league
// XP is added: every won level adds its earned money / 10.

#include <functional>
#include <memory>

#include "game/foundation/LeagueData.h"

namespace Models {

class LeaderBoardModel {
 public:
  // Reloads leagueKey from the player record; called before every opening.
  void Initialize();
  // Adds `xp` to the player's all-time XP, then makes current the last league (in rankID order)
  // whose cumulative threshold the all-time XP reaches; none reached keeps the current league.
  void SaveLeagueData(int xp);

  // Run when the board closes.
  std::function<void()> CloseAction;
  int leagueKey = 0;
  std::shared_ptr<LeagueItem> currentLeague;
};

}  // namespace Models
