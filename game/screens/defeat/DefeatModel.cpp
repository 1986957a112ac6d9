/*
 * Settles the payment for leaving a lost level, then hands the run back to the game managers.
 * Continue and Skip each spend a ticket or show a video, and meet in Continued and SkipButton,
 * which drop the ad listener, resume the session and turn gun control on. The steps left for
 * later, after a video, a delay, a fade or the shop, capture nothing: they look the screen and
 * model up again and do nothing if these are gone.
 */
#include "game/screens/defeat/DefeatModel.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/SessionManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

using QuillmoorGames::TolvaneModule::Tolvane;

constexpr float kContinueDelay = 0.05f;
constexpr float kRetryCloseDelay = 1;
constexpr float kSkipFadeSeconds = 1;

// Looked up at each call instead of cached, so a delayed callback sees the screen as it is by
// then. Null without a UI module, so callers must check.
ViewModels::DefeatViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::DefeatViewModel>() : nullptr;
}

// A borrowed pointer: the view model owns the model, so don't keep it across a delay.
DefeatModel* Model() {
  ViewModels::DefeatViewModel* screen = Screen();
  return screen ? screen->Model.get() : nullptr;
}

TopBarModel* TopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->Model.get() : nullptr;
}

void HideMoney() {
  if (TopBarModel* topBar = TopBar()) topBar->ShowMoney.Value(false);
}

// Taken before it runs: the action may open the next screen.
void RunCloseAction(DefeatModel& model) {
  // A moved-from std::function is left in an unspecified state, so the explicit null below is what
  // makes a second call find nothing to run.
  std::function<void()> action = std::move(model.closeAction);
  model.closeAction = nullptr;
  if (action) action();
}

void GunControlOn() {
  if (Controller::PlayerController* rig = Controller::PlayerController::player.get()) rig->isGunControl = true;
}

void ResumeRun() {
  if (Managers::SessionManager* session = Managers::SessionManager::Instance()) session->ResumeSession();
}

}  // namespace

void DefeatModel::InitializeAdState() {
  // The handler captures this, so the connection must not outlive the model; the destructor cuts
  // it as well.
  adState_ = Tolvane::RewardedVideo().LoadedStatusChanged().Connect([this] { OnRewardedVideoReadyStatusChanged(); });
}

void DefeatModel::DisposeAdState() { adState_.Disconnect(); }

// Reads the present state from the ad, since the handler gets no value. The write reaches the view
// model, which sets the buttons and holds or releases the countdown.
void DefeatModel::OnRewardedVideoReadyStatusChanged() { CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded()); }

void DefeatModel::DoDelayed(float delay, std::function<void()> callback) {
  if (ViewModels::DefeatViewModel* screen = Screen()) screen->RunAfterRealSeconds(delay, std::move(callback));
}

void DefeatModel::Continue() {
  Locked.Value(true);
  AdSuccess = false;
  // Tickets go before videos: with 1 ticket the count drops to 0 and Continued runs within this
  // call; with 0 it waits for the video's callback.
  if (PlayerData::RewardedTicketCount() <= 0) {
    if (Managers::GameManager* game = Managers::GameManager::Instance()) {
      game->ShowRewardedVideo(
          [] {
            if (DefeatModel* model = Model()) model->Continued();
          },
          {}, "GetMoreBulletRewardShow");
    }
  } else {
    PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
    Continued();
  }
  Locked.Value(false);
}

void DefeatModel::Continued() {
  Locked.Value(false);
  DisposeAdState();
  ResumeRun();
  GunControlOn();
  DoDelayed(kContinueDelay, [] {
    DefeatModel* model = Model();
    if (!model) return;
    // Raised before RetryGame so that the gun's reset finds it and gives the extra shots.
    model->AdSuccess = true;
    HideMoney();
    RunCloseAction(*model);
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->RetryGame();
  });
}

void DefeatModel::Skip() {
  Locked.Value(true);
  AdSuccess = false;
  ViewModels::DefeatViewModel* screen = Screen();
  // Without a screen the mode matches neither branch below, so nothing is spent or skipped.
  const std::string mode = screen ? screen->skipKey : std::string();
  if (mode == ViewModels::DefeatViewModel::kSkipInterstitial) {
    SkipButton();
  } else if (mode == ViewModels::DefeatViewModel::kSkipRewarded) {
    if (PlayerData::RewardedTicketCount() <= 0) {
      if (Managers::GameManager* game = Managers::GameManager::Instance()) {
        game->ShowRewardedVideo(
            [] {
              if (DefeatModel* model = Model()) model->SkipButton();
            },
            {}, "GetSkipRewardShow");
      }
    } else {
      PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
      Views::DefeatView* view = screen ? screen->View() : nullptr;
      if (auto* badge = view ? view->RewTicketSkip() : nullptr) {
        // Reads the count after the payment: from 1 ticket it is now 0 and the badge hides, from 3
        // it is 2 and the badge stays.
        badge->sceneObject().SetActive(PlayerData::RewardedTicketCount() > 0);
      }
      SkipButton();
    }
  }
  Locked.Value(false);
}

void DefeatModel::SkipButton() {
  // Stored before the fade starts, so a last level of 7 already reads 8 when SkipGame runs in the
  // callback.
  PlayerData::SetLastPlayedLevel(PlayerData::LastPlayedLevel() + 1);
  Locked.Value(false);
  DisposeAdState();
  ResumeRun();
  GunControlOn();
  if (Managers::UIManager* ui = Managers::UIManager::Instance()) {
    ui->FadeIn({},
               [] {
                 if (Managers::LevelManager* levels = Managers::LevelManager::Instance()) levels->DisposeLevel();
                 if (ViewModels::DefeatViewModel* screen = Screen()) screen->CloseImmediate();
                 if (Managers::GameManager* game = Managers::GameManager::Instance()) game->SkipGame();
               },
               kSkipFadeSeconds);
  }
}

void DefeatModel::Retry() {
  AdSuccess = false;
  // Only queued here: RetryGame below runs within this same call, while the close action follows a
  // second later. The countdown running out leads here too, not just the button.
  DoDelayed(kRetryCloseDelay, [] {
    HideMoney();
    if (DefeatModel* model = Model()) RunCloseAction(*model);
  });
  DisposeAdState();
  if (Managers::GameManager* game = Managers::GameManager::Instance()) game->RetryGame();
}

void DefeatModel::OpenShop() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (!ui) return;
  ui->ShowShopPopup([] {
    if (TopBarModel* topBar = TopBar()) topBar->ShowMoney.Value(true);
    if (ViewModels::DefeatViewModel* screen = Screen()) screen->Open({});
  });
}

}  // namespace Models
