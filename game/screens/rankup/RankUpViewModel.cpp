/*
 * Runs the popup along one of two paths that share the routine handle slide_: a rank change starts
 * a delayed slide, anything else starts a wait that ends in closing. Bind reads the resting places
 * before either path starts, and Unbind needs them to undo the slide. The close button reaches
 * this view model through Model->Close, while the automatic path calls Close here with the same
 * CloseAction.
 */
#include "game/screens/rankup/RankUpViewModel.h"

#include <memory>

#include "game/foundation/CorvaneEngineExtensions.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/leaderboard/RankManager.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace ViewModels {
namespace {

constexpr float kSlideDelay = 0.5f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kOldRankOutX = -1500;

engine::Transform PlaceOf(const Views::RankView* rank) {
  return rank ? rank->sceneObject().transform() : engine::Transform();
}

}  // namespace

void RankUpViewModel::Bind() {
  Views::RankUpView* shown = View();
  engine::Transform oldPlace = PlaceOf(shown->OldRankContainer());
  engine::Transform newPlace = PlaceOf(shown->NewRankContainer());
  // Read before the slide moves anything: Unbind restores these values, so a later read would keep
  // a shifted place.
  if (oldPlace) _oldRankPosition = oldPlace.localPosition();
  if (newPlace) _newRankPosition = newPlace.localPosition();
  if (engine::ui::Button* close = shown->CloseButton()) {
    closeClicked_ = close->onClick.AddListener([this] { Model->Close(); });
    // Hidden until the slide's completion shows it, so a press can't cut the slide short.
    close->sceneObject().SetActive(false);
  }

  std::shared_ptr<Models::RankItem> previous, next;
  Managers::RankManager* ranks = Managers::RankManager::Instance();
  if (ranks && ranks->TryGetRankProgress(Models::PlayerData::LastPlayedLevel(), previous, next)) {
    Utilities::CorvaneEngineExtensions::Log(this, previous->Title() + " to " + next->Title());
    if (Views::RankView* old = shown->OldRankContainer()) old->Rank(*previous);
    if (Views::RankView* now = shown->NewRankContainer()) now->Rank(*next);
    MoveRanks();
    return;
  }
  // The popup is still opening here, and an opening popup can't close: it closes once open.
  StopRoutine(slide_);
  slide_ = StartRoutine(CloseWhenOpened());
}

void RankUpViewModel::Unbind() {
  closeClicked_.Disconnect();
  // Stopped first, so a slide still in its delay can't start new tweens after the loop below has
  // killed the old ones.
  StopRoutine(slide_);
  Views::RankUpView* shown = View();
  for (auto [place, position] : {std::pair{PlaceOf(shown->OldRankContainer()), _oldRankPosition},
                                 std::pair{PlaceOf(shown->NewRankContainer()), _newRankPosition}}) {
    if (!place) continue;
    // A tween left running would overwrite the position restored on the next line.
    engine::tween::Kill(place);
    place.setLocalPosition(position);
  }
}

void RankUpViewModel::MoveRanks() {
  // slide_ holds one routine, so a second call restarts the delay instead of starting a second
  // slide.
  StopRoutine(slide_);
  slide_ = StartRoutine(SlideAfter(kSlideDelay));
}

engine::Routine RankUpViewModel::SlideAfter(float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  Views::RankUpView* shown = View();
  if (!shown) co_return;
  if (engine::Transform old = PlaceOf(shown->OldRankContainer())) {
    engine::tween::LocalMoveX(old, kOldRankOutX, kSlideSeconds).SetUnscaledTime();
  }
  if (engine::Transform now = PlaceOf(shown->NewRankContainer())) {
    // The button appears about 1 s after MoveRanks: 0.5 s of delay plus 0.5 s of slide. The view
    // is fetched again because it may have gone by then.
    engine::tween::LocalMoveX(now, 0, kSlideSeconds).SetUnscaledTime().OnComplete(lifetime().Guard([this] {
      if (engine::ui::Button* close = View() ? View()->CloseButton() : nullptr) close->sceneObject().SetActive(true);
    }));
  }
}

engine::Routine RankUpViewModel::CloseWhenOpened() {
  Views::RankUpView* shown = View();
  // A null view ends the wait at once, and the check after it then skips the close.
  auto opened = engine::WaitUntilTrue([shown] { return !shown || shown->CanClose(); });
  co_await opened;
  if (shown && Model) Close(Model->CloseAction);
}

}  // namespace ViewModels
