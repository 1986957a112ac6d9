#pragma once
// ViewModels::LeaderBoardViewModel: the league board. It shows the player's league with its icon
// and the way to the next league, and the league track, one row per league (RankItemElement) where
// the rewards are claimed; each opening refreshes every row and turns the track to the first league
// with nothing claimed. It also holds a board of generated opponents (OrderBoard), which nothing
// opens yet.
//
// League arithmetic: the leagues sorted by rankID; cumulative(k), the sum of the XP spans of the
// leagues 0..k, is the all-time XP at which league k is reached. The current league is the last one
// reached, the first when none is; the top league has no upper bound.
//
// Timed steps run on real time (the board opens over the paused shop): the 0.1 s page turn; the
// 1 s delayed opening waits on game time. The board's own tweens carry the id kTweens, and closing
// stops those only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/LeagueData.h"
#include "game/screens/leaderboard/LeaderBoardItemElement.h"
#include "game/screens/leaderboard/LeaderBoardModel.h"
#include "game/screens/leaderboard/LeaderBoardView.h"
#include "game/screens/leaderboard/RankItemElement.h"
#include "game/ui/ViewModel.h"
#include "platform/engine/Routine.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class LeaderBoardViewModel : public Rendal::Core::ViewModel<Views::LeaderBoardView, Models::LeaderBoardModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::LeaderBoardView, Models::LeaderBoardModel>;
  using League = std::shared_ptr<Models::LeagueItem>;

  // The id of the board's tweens (the marker's pulse, the rows' fades).
  static constexpr const char* kTweens = "LeaderBoard";

  static void DeclareFields(engine::FieldList<LeaderBoardViewModel>& fields);

  void Bind() override;
  void Unbind() override;

  // The leagues of allLeagues that load, sorted by rankID (equal ids keep their order).
  std::vector<League> SortedLeagues() const;

  League GetCurrentRank() const;
  // The league after `current` by rankID, or `current` itself when it is the last.
  League GetNextRank(const League& current) const;
  League GetNextRank() const { return GetNextRank(GetCurrentRank()); }
  // Its index in the sorted leagues (-1 when it is not one of them), and the next index (its own
  // for the last league).
  int GetCurrentRankIndex(const League& currentRank) const;
  int GetNextRankIndex(const League& currentRank) const;
  // cumulative(currentIndex), and the span of the league at that index (0 outside the leagues).
  int CalculateStartXp(int currentIndex) const;
  int CalculateEndXp(int currentIndex) const;

  // Turns the league track to `page` after 0.1 s of real time.
  void changepage(int page);
  // The generated board: builds it (once) and shows the player row when playerOrder is a position
  // on it; fades its rows in; destroys them.
  void OrderBoard();
  void ShowWithAnim();
  void DestroyBoard();
  // Opens the board through the screen manager after 1 s of game time.
  void OpenLeaderBoard();
  // The close button: clears IsBattlePassOpen, stops the board's tweens, hides the generated rows,
  // closes the board and then the shop under it.
  void CloseLeaderBoard();

  // The analytics event "RankUp_Visit" with "RankUp_Action" = action and "Level" = the level about
  // to be played, to the Firebase service (a Warning when none is registered).
  static void SendRankUpVisit(std::string_view action);
  // The close button of the registry's board, or none.
  static engine::ui::Button* BoardCloseButton();

  int maxFakePlayer = 10;
  bool playerXpUpDown = false;  // the player row shows the up arrow
  engine::Ref<Views::LeaderBoardItemElement> leaderBoardItemTemplate;  // an opponent's row
  engine::Ref<Views::LeaderBoardItemElement> playerItemTemplate;
  engine::Ref<Views::RankItemElement> rankItemTemplate;  // a league row of the track
  // The leagues, one per rank.
  std::vector<engine::AssetRef<Models::LeagueItem>> allLeagues;
  std::vector<engine::Ref<Views::LeaderBoardItemElement>> elements;  // the generated rows
  League currentRank;
  League nextRank;
  engine::Ref<engine::ui::Image> progressImage;
  engine::Transform CurrentRankParent;
  engine::Transform NextRankParent;
  engine::Ref<engine::ui::Text> CurrentRankNameText;
  engine::Ref<engine::ui::Text> NextRankNameText;
  engine::Ref<engine::ui::Text> RankProgressText;
  // The generated opponents' names, drawn evenly (they may repeat on one board).
  static std::vector<std::string> DefaultNames();
  std::vector<std::string> randNames = DefaultNames();

 private:
  void FillRows(const std::vector<League>& leagues, const std::vector<int>& cumulative, int total);
  void TurnToFirstUnclaimed(const std::vector<League>& leagues);
  void ShowProgress();
  // The league's icon under `parent`, kept while the league stays the same.
  void ShowIcon(engine::Transform parent, const League& league, engine::SceneObject& shown, const Models::LeagueItem*& of);
  engine::Routine TurnPage(int page);
  engine::Routine OpenAfterGameSeconds(float seconds);

  engine::ScopedConnection closeClicked_;
  engine::SceneObject currentIcon_, nextIcon_;
  const Models::LeagueItem* currentIconOf_ = nullptr;
  const Models::LeagueItem* nextIconOf_ = nullptr;
};

}  // namespace ViewModels
