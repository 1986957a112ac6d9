#pragma once
// Models::LeaderBoardModel: the league board's state, made once with the screen. SaveLeagueData is
// the one place where league XP is added: a won level adds its earned money / 10, a finished
// shooting-range run its coins / 30.
//
// Made at start, it clears the player record's IsBattlePassOpen: the flag only says the board is up,
// and a board left open by a quit must not keep the banner off and the shop unmuted.

#include <functional>
#include <memory>

#include "game/foundation/LeagueData.h"
#include "platform/engine/SceneObject.h"

namespace Models {

class LeaderBoardModel {
 public:
  LeaderBoardModel();

  // Reloads leagueKey from the player record; called before every opening.
  void Initialize();
  // Adds `xp` to the player's all-time XP, then makes current the last league (in rankID order)
  // whose cumulative threshold the all-time XP reaches (none reached keeps the current league),
  // and shows it on the board's league pictures and name.
  void SaveLeagueData(int xp);
  // Highlighted: shows `target` and, unless a tween already runs on it (then its scale is set to
  // 1), grows it to 1 in 0.25 s of game time and pulses it to targetScale and back on unscaled
  // time, 0.5 s each way, for ever. Not highlighted: shrinks it to 0 in 0.25 s on unscaled time and
  // hides it. `animated` is not used. The tweens are the board's own (LeaderBoardViewModel::kTweens).
  void SetAnimState(engine::Transform target, bool highlighted, bool animated, float targetScale);
  // Closes the board, running CloseAction once it has closed.
  void Close();

  // Run when the board closes.
  std::function<void()> CloseAction;
  int leagueKey = 0;
  // At creation the league whose leagueOrder equals leagueKey.
  std::shared_ptr<LeagueItem> currentLeague;
  // The player's position on the generated board and the lowest row's points: no source sets them.
  int playerOrder = 0;
  int fakePointStart = 0;
};

}  // namespace Models
