#pragma once
// ViewModels::LeaderBoardViewModel: the league board, with every league of the game.

#include <vector>

#include "game/foundation/LeagueData.h"
#include "game/screens/leaderboard/LeaderBoardModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class LeaderBoardViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::LeaderBoardModel> {
 public:
  static void DeclareFields(engine::FieldList<LeaderBoardViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::LeaderBoardModel>>().Add(
        "allLeagues", &LeaderBoardViewModel::allLeagues);
  }

  void Bind() override {}
  void Unbind() override {}

  // The leagues, one per rank.
  std::vector<engine::AssetRef<Models::LeagueItem>> allLeagues;
};

}  // namespace ViewModels
