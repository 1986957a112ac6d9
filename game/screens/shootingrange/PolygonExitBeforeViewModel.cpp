/*
 * Runs the two ways out of the range and the way back into it. Bind fills the coin texts and
 * connects the buttons, the ad state and the CanWatchAd handler; Unbind takes the same links down.
 * Both ways out add to PlayerData's coins, push the new total to the top bar and call
 * Screens::range::Leave from the fade's callback. They differ in timing: the share is worked out
 * once the fade calls back, while the full amount is stored before the fade starts.
 */
#include "game/screens/shootingrange/PolygonExitBeforeViewModel.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/shootingrange/RangeVisit.h"
#include "game/ui/UIModule.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {

// The model holds no pointer to its screen, so it looks the popup up in UIModule; with no module
// or no popup the call does nothing.
void PolygonExitBeforeModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* popup = module ? module->Get<ViewModels::PolygonExitBeforeViewModel>() : nullptr) popup->Close({});
}

}  // namespace Models

namespace ViewModels {
namespace {

using QuillmoorGames::TolvaneModule::Tolvane;

constexpr float kLeaveFadeSeconds = 1;
constexpr int kShareBase = 16;
constexpr int kCoinsPerShare = 10;
constexpr int kCoinsPerLeaguePoint = 30;
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kDisabled{0.5f, 0.5f, 0.5f, 1};

// Used on Bind and again after a ticket is spent, so going from 1 ticket to 0 hides the badge.
void ShowTicketBadge(Views::PolygonExitBeforeView& view) {
  if (auto* badge = view.RewTicket()) badge->sceneObject().SetActive(Models::PlayerData::RewardedTicketCount() > 0);
}

}  // namespace

int PolygonExitBeforeViewModel::LeavingShare(int coins, int clip) {
  // The coin division comes first and drops the remainder: 257 coins with 12 in the magazine give
  // (16 - 12) x 25 = 100, and fewer than 10 coins give 0. Multiplying first would give 102 in the
  // same case.
  return (kShareBase - clip) * (coins / kCoinsPerShare);
}

void PolygonExitBeforeViewModel::Bind() {
  Views::PolygonExitBeforeView* shown = View();
  ShowTicketBadge(*shown);
  if (auto* button = shown->ContinueButton()) continueClicked_ = button->onClick.AddListener([this] { ContinueOnClick(); });
  if (auto* button = shown->MultiplyRewardAdButton()) {
    rewardedClicked_ = button->onClick.AddListener([this] { RewardedContinue(); });
  }
  if (auto* button = shown->CloseButton()) closeClicked_ = button->onClick.AddListener([this] { CloseClick(); });
  const int coins = Screens::range::Coins();
  if (auto* text = shown->PolyGonCaseCoinText()) text->setText(std::to_string(coins));
  if (auto* text = shown->ExitpolyGonCaseCoinText()) {
    text->setText(std::to_string(LeavingShare(coins, Screens::range::Clip())));
  }
  // The handler asks IsLoaded itself and writes the answer to the model, so the button depends on
  // CanWatchAd alone. It captures this, so Unbind has to drop adState_.
  adState_ = Tolvane::RewardedVideo().LoadedStatusChanged().Connect(
      [this] { Model->CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded()); });
  Model->CanWatchAd.Subscribe(this, &PolygonExitBeforeViewModel::OnCanWatchAdChanged);
  Models::PlayerData::SetDidPolygonOpen(true);
  for (engine::ui::Button* button : {shown->MissionOpenButton(), shown->GachaButton()}) {
    if (button) button->sceneObject().SetActive(true);
  }
}

void PolygonExitBeforeViewModel::Unbind() {
  for (engine::ScopedConnection* connection : {&continueClicked_, &rewardedClicked_, &closeClicked_, &adState_}) {
    connection->Disconnect();
  }
  // Has to name the same object and method as the Subscribe call in Bind.
  Model->CanWatchAd.Unsubscribe(this, &PolygonExitBeforeViewModel::OnCanWatchAdChanged);
}

void PolygonExitBeforeViewModel::OnCanWatchAdChanged(bool, const bool& value) {
  Views::PolygonExitBeforeView* shown = View();
  Screens::SetPulsing(shown->MultiplyRewardAdButton(), shown->MultiplyRewardAdButtonContainer(), value, kGreen, kGreen,
                      kDisabled);
}

void PolygonExitBeforeViewModel::ContinueOnClick() {
  // Has to come before HideTutorialPanel below: AnnounceLeaving skips the interstitial while the
  // tutorial panel is up, and hiding the panel first would let the ad through.
  Screens::range::AnnounceLeaving();
  Models::TopBarModel* topBar = Screens::range::TopBar();
  if (topBar) topBar->ShowMoney.Value(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui) {
    ui->FadeIn({},
               lifetime().Guard([this] {
                 // Read when the screen is black: the share of the coins and magazine at that moment.
                 const int share = LeavingShare(Screens::range::Coins(), Screens::range::Clip());
                 // Stored before the top bar is updated, since the next line reads the total back
                 // from PlayerData.
                 Models::PlayerData::SetCoin(Models::PlayerData::Coin() + share);
                 if (Models::TopBarModel* bar = Screens::range::TopBar()) bar->Money.Value(Models::PlayerData::Coin());
                 Screens::range::Leave([this] { CloseImmediate(); });
               }),
               kLeaveFadeSeconds);
  }
  Screens::range::HideTutorialPanel();
  if (Views::TopBarView* bar = Screens::range::TopBarView()) {
    if (bar->PolyGonText()) bar->PolyGonText().SetActive(false);
    if (auto* exit = bar->BtnPolygonExit()) exit->sceneObject().SetActive(true);
  }
}

void PolygonExitBeforeViewModel::RewardedContinue() {
  // A ticket goes before a video. It is spent before the payout, and the return keeps a video from
  // being asked for as well.
  if (Models::PlayerData::RewardedTicketCount() > 0) {
    Models::PlayerData::SetRewardedTicketCount(Models::PlayerData::RewardedTicketCount() - 1);
    ShowTicketBadge(*View());
    PayAllAndLeave();
    return;
  }
  if (Managers::GameManager* game = Managers::GameManager::Instance()) {
    game->ShowRewardedVideo(lifetime().Guard([this] { PayAllAndLeave(); }), {},
                            "GetMoreCoinsRewardShowFromPolygonLevel");
  }
}

void PolygonExitBeforeViewModel::PayAllAndLeave() {
  if (Models::TopBarModel* topBar = Screens::range::TopBar()) topBar->ShowMoney.Value(true);
  // One reading serves both rewards: 257 coins add 257 to the player's coins and 257 / 30 = 8
  // league points.
  const int coins = Screens::range::Coins();
  Models::PlayerData::SetCoin(Models::PlayerData::Coin() + coins);
  UIModule* module = UIModule::Instance();
  if (auto* board = module ? module->Get<LeaderBoardViewModel>() : nullptr) {
    board->Model->SaveLeagueData(coins / kCoinsPerLeaguePoint);
  }
  // Sends the event without AnnounceLeaving, which could also show an interstitial to a player who
  // has just used a ticket or watched a video.
  Screens::range::AnnounceLeavingEvent();
  if (Models::TopBarModel* topBar = Screens::range::TopBar()) topBar->Money.Value(Models::PlayerData::Coin());
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (!ui) return;
  ui->FadeIn({}, lifetime().Guard([this] { Screens::range::Leave([this] { CloseImmediate(); }); }), kLeaveFadeSeconds);
}

void PolygonExitBeforeViewModel::CloseClick() {
  // The visit goes on, so PolyGonCase is shown again; the two ways out do not touch it.
  if (Views::TopBarView* bar = Screens::range::TopBarView(); bar && bar->PolyGonCase()) bar->PolyGonCase().SetActive(true);
  Model->Close();
}

}  // namespace ViewModels
