/*
 * Fills the popup and passes its two buttons on to the model, which makes the decisions.
 * CanWatchAd comes back from the model and switches the keep button. The give-up button is wired
 * at once but stays hidden until RevealRetryButton's wait is over.
 */
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/shootingrange/RangeVisit.h"
#include "game/ui/LocalizationManager.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace ViewModels {
namespace {

constexpr const char* kCoinKey = "COIN";

}  // namespace

void PolygonSkullRewardViewModel::Bind() {
  Views::PolygonSkullRewardView* shown = View();
  if (auto* badge = shown->RewTicket()) badge->sceneObject().SetActive(Models::PlayerData::RewardedTicketCount() > 0);
  if (auto* heart = shown->HeartIndicator()) heart->setFillAmount(1);
  if (auto* retry = shown->RetryButton()) {
    retry->setInteractable(true);
    retryClicked_ = retry->onClick.AddListener([this] { Model->Retry(); });
  }
  if (auto* keep = shown->ContinueAdButton()) continueClicked_ = keep->onClick.AddListener([this] { Model->Continue(); });
  Model->CanWatchAd.Subscribe(this, &PolygonSkullRewardViewModel::OnCanWatchAdChanged);
  if (auto* losing = shown->LosingCoins()) {
    LocalizationManager* texts = LocalizationManager::Instance();
    // Without a localization manager or a text for the key the word is empty, and the number of
    // coins still shows.
    const std::string coin = texts ? texts->GetLocalizationString(kCoinKey).value_or("") : std::string();
    losing->setText(" " + std::to_string(Screens::range::Coins()) + " " + coin);
  }
  if (auto* retry = shown->RetryButton()) {
    // Stops tweens left on the button before hiding it, so an earlier animation does not run into
    // the new reveal.
    engine::tween::Kill(retry->sceneObject().transform());
    retry->sceneObject().SetActive(false);
    StartRoutine(RevealRetryButton());
  }
}

void PolygonSkullRewardViewModel::Unbind() {
  retryClicked_.Disconnect();
  continueClicked_.Disconnect();
  Model->CanWatchAd.Unsubscribe(this, &PolygonSkullRewardViewModel::OnCanWatchAdChanged);
}

void PolygonSkullRewardViewModel::OnCanWatchAdChanged(bool, const bool& value) {
  if (auto* keep = View()->ContinueAdButton()) keep->setInteractable(value);
}

engine::Routine PolygonSkullRewardViewModel::RevealRetryButton() {
  co_await engine::WaitRealSeconds(retryButtonDelay());
  // View and button are read again after the wait, because the popup may have lost them in the
  // meantime; a pointer taken before it could be stale.
  engine::ui::Button* retry = View() ? View()->RetryButton() : nullptr;
  if (!retry) co_return;
  Screens::PopIn(retry->sceneObject());
}

}  // namespace ViewModels
