/*
 * Keeps the league board's data side: it reads and writes the player record, picks the current
 * league and drives the pulse of a marker. The board's view model is looked up again in each
 * method that needs it, because the leagues and the view live there. The constructor picks
 * currentLeague by leagueOrder, while SaveLeagueData picks it by summed thresholds, so both set
 * the same field by different rules.
 */
#include "game/screens/leaderboard/LeaderBoardModel.h"

#include "game/foundation/PlayerData.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/tween/Tweens.h"

namespace Models {

namespace {

// Null without a UIModule, so callers test the result before using it.
ViewModels::LeaderBoardViewModel* Board() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::LeaderBoardViewModel>() : nullptr;
}

}  // namespace

LeaderBoardModel::LeaderBoardModel() {
  PlayerData::SetIsBattlePassOpen(false);
  leagueKey = PlayerData::LeagueData();
  if (auto* board = Board()) {
    for (const auto& league : board->allLeagues) {
      std::shared_ptr<LeagueItem> item = league.get();
      if (item && item->leagueOrder == leagueKey) {
        currentLeague = std::move(item);
        break;
      }
    }
  }
}

void LeaderBoardModel::Initialize() { leagueKey = PlayerData::LeagueData(); }

void LeaderBoardModel::SaveLeagueData(int xp) {
  // The XP is stored before the board is looked up, so it counts even when there is no board to
  // show it.
  const int allTimeXp = PlayerData::AllTimeXp() + xp;
  PlayerData::SetAllTimeXp(allTimeXp);

  auto* board = Board();
  if (!board) return;
  int cumulative = 0;
  for (const auto& league : board->SortedLeagues()) {
    // With thresholds 0, 100 and 200 the sums are 0, 100 and 300, so 150 XP ends on the second
    // league.
    cumulative += league->leagueTresholdXp;
    if (cumulative <= allTimeXp) currentLeague = league;
  }
  Views::LeaderBoardView* view = board->View();
  if (!view || !currentLeague) return;
  for (const auto& image : view->rankImagesUI) {
    if (engine::ui::Image* shown = image.get()) shown->setSprite(currentLeague->leagueImage.path());
  }
  if (engine::ui::Text* name = view->rankTextVictory.get()) name->setText(currentLeague->leagueName);
}

void LeaderBoardModel::SetAnimState(engine::Transform target, bool highlighted, bool /*animated*/, float targetScale) {
  namespace tween = engine::tween;
  if (!target) return;
  if (highlighted) {
    target.sceneObject().SetActive(true);
    // Returning here keeps a repeated call from stacking a second endless pulse on the first.
    if (tween::IsTweening(target)) {
      target.setLocalScale({1, 1, 1});
      return;
    }
    tween::Scale(target, 1.0f, 0.25f)
        .SetEase(tween::Ease::OutBack)
        .SetId(ViewModels::LeaderBoardViewModel::kTweens)
        .OnComplete([target, targetScale] {
          tween::Scale(target, targetScale, 0.5f)
              .SetEase(tween::Ease::InOutSine)
              .SetLoops(-1, tween::LoopType::Yoyo)
              .SetUnscaledTime()
              .SetId(ViewModels::LeaderBoardViewModel::kTweens);
        });
  } else {
    tween::Scale(target, 0.0f, 0.25f)
        .SetEase(tween::Ease::InBack)
        .SetUnscaledTime()
        .SetId(ViewModels::LeaderBoardViewModel::kTweens)
        .OnComplete([target] {
          // Hidden only once the shrink has ended, or the shrink would not be seen.
          if (target) target.sceneObject().SetActive(false);
        });
  }
}

void LeaderBoardModel::Close() {
  if (auto* board = Board()) board->Close(CloseAction);
}

}  // namespace Models
