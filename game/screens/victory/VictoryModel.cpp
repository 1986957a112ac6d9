/*
 * Carries out the two ways out of the victory popup, the plain continue and the multiplied one.
 * RewardedContinue spends a ticket or asks for a video, then Grant raises EarnedMoney and the
 * balance and, after a wait, calls Continue, so both ways end in the same code. Continue clears
 * the tallies and later runs closeAction. The screen, its view and the top bar are looked up
 * afresh through UIModule, because a delayed step may find them gone.
 */
#include "game/screens/victory/VictoryModel.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/CoinManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

constexpr int kFlyingCoins = 10;
constexpr float kBarStopSeconds = 0.6f;
constexpr float kGrantToContinueSeconds = 3;
constexpr int kPlainMultiplier = 2;

ViewModels::VictoryViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::VictoryViewModel>() : nullptr;
}

TopBarModel* TopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->Model.get() : nullptr;
}

void FlyCoins() {
  if (auto* coins = CoinManager::Instance()) coins->AddCoinsHouse(kFlyingCoins, CoinManager::MoneyImage::coin);
}

void SetContinueInteractable(bool interactable) {
  ViewModels::VictoryViewModel* screen = Screen();
  Views::VictoryView* view = screen ? screen->View() : nullptr;
  if (auto* button = view ? view->ContinueButton() : nullptr) button->setInteractable(interactable);
}

}  // namespace

void VictoryModel::InitializeAdStateTracking() {
  CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
}

void VictoryModel::PointUpdate() {
  TotalKill.Value(0);
  EarnedMoney.Value(0);
  HeadMoney.Value(0);
  ExMoney.Value(0);
  OneShotMoney.Value(0);
  LevelComplete.Value(0);
}

void VictoryModel::DoDelayed(float delay, std::function<void()> callback) {
  if (ViewModels::VictoryViewModel* screen = Screen()) screen->RunAfterRealSeconds(delay, std::move(callback));
}

void VictoryModel::Continue() {
  if (!CompletedInteraction) FlyCoins();
  CompletedInteraction.Value(true);
  // Grant changes the balance without telling the top bar; this line does it. The counter there
  // needs 1.75 s, which fits in the 2 s before ShowMoney goes false.
  if (TopBarModel* topBar = TopBar()) topBar->Money.Value(PlayerData::Coin());
  PointUpdate();
  DoDelayed(DefaultAnimationDelay, [] {
    if (TopBarModel* topBar = TopBar()) topBar->ShowMoney.Value(false);
    ViewModels::VictoryViewModel* screen = Screen();
    if (!screen || !screen->Model) return;
    // Taken before it runs: the action may open the next screen, and a second press's delay finds
    // nothing left to run.
    std::function<void()> action = std::move(screen->Model->closeAction);
    // A moved-from std::function may still hold a target, so this line is what makes a second run
    // find nothing.
    screen->Model->closeAction = nullptr;
    if (action) action();
  });
}

void VictoryModel::RewardedContinue() {
  CompletedInteraction.Value(true);
  SetContinueInteractable(true);
  ViewModels::VictoryViewModel* screen = Screen();
  Views::VictoryView* view = screen ? screen->View() : nullptr;
  GamblingController* bar = view ? view->Gambling() : nullptr;
  // Decided before the bar stops and carried along to Grant. The flag showGampling is not enough
  // by itself, as it can be true on a level where the bar is hidden.
  const bool barShown = view && view->showGampling && bar && bar->sceneObject().activeInHierarchy();
  Managers::GameManager* game = Managers::GameManager::Instance();
  if (PlayerData::RewardedTicketCount() <= 0) {
    if (!game) return;
    const auto onSuccess = [barShown] {
      if (ViewModels::VictoryViewModel* shown = Screen(); shown && shown->Model) shown->Model->Grant(barShown);
    };
    if (barShown) {
      // The pick is made before the wait and the video. Deactivating the bar before Grant has read
      // it would put rewardCount back to 2.
      bar->SpinComplete();
      DoDelayed(kBarStopSeconds, [onSuccess] {
        if (auto* manager = Managers::GameManager::Instance()) manager->ShowRewardedVideo(onSuccess, {}, "GamblingRewardShow");
      });
    } else {
      game->ShowRewardedVideo(onSuccess, {}, "GetMoreCoinsRewardShow");
    }
    return;
  }
  PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
  if (barShown) bar->SpinComplete();
  Grant(barShown);
}

void VictoryModel::Grant(bool barShown) {
  ViewModels::VictoryViewModel* screen = Screen();
  Views::VictoryView* view = screen ? screen->View() : nullptr;
  GamblingController* bar = view ? view->Gambling() : nullptr;
  const int before = EarnedMoney;
  // The product is cut to a whole number: 135 coins at x2.5 make 337.5, so 337.
  const int after = barShown && bar ? static_cast<int>(bar->rewardCount * static_cast<float>(before))
                                    : before * kPlainMultiplier;
  EarnedMoney.Value(after);
  engine::Log::Info({}, "EarnedMoney: " + std::to_string(after));
  CanWatchAd.Value(false);
  engine::Log::Info({}, "tempValue: " + std::to_string(before));
  // Only the increase is added: from 135 to 337 that is 202.
  PlayerData::SetCoin(PlayerData::Coin() + after - before);
  // Blocks a press during the three seconds before Continue runs by itself; the view model's Bind
  // enables the button again.
  SetContinueInteractable(false);
  engine::Log::Info({}, "Coin: " + std::to_string(PlayerData::Coin()));
  DoDelayed(kGrantToContinueSeconds, [] {
    // RewardedContinue has already set CompletedInteraction, so Continue sends no coins of its
    // own.
    FlyCoins();
    if (ViewModels::VictoryViewModel* shown = Screen(); shown && shown->Model) shown->Model->Continue();
  });
}

void VictoryModel::CrossPromoLargeClose() {
  ViewModels::VictoryViewModel* screen = Screen();
  Views::VictoryView* view = screen ? screen->View() : nullptr;
  if (view && view->CrossPromoLargePopup()) view->CrossPromoLargePopup().SetActive(false);
}

}  // namespace Models
