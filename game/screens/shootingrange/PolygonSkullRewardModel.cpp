/*
 * Settles what happens to the visit's coins after a skull hit. Continue leads to Kept, at once for
 * a ticket or from the video's callback, and Retry takes the other branch. Both stop the ad
 * listener, wait, run closeAction and close the popup. The delayed steps look the model up again
 * through UIModule instead of holding a pointer to it.
 */
#include "game/screens/shootingrange/PolygonSkullRewardModel.h"

#include "game/foundation/PlayerData.h"
#include "game/foundation/SessionManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/shootingrange/PolygonSkullRewardViewModel.h"
#include "game/screens/shootingrange/RangeVisit.h"
#include "game/ui/UIModule.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

using QuillmoorGames::TolvaneModule::Tolvane;

constexpr float kKeepDelay = 0.05f;
constexpr float kRetryDelay = 1;

ViewModels::PolygonSkullRewardViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::PolygonSkullRewardViewModel>() : nullptr;
}

PolygonSkullRewardModel* Model() {
  ViewModels::PolygonSkullRewardViewModel* screen = Screen();
  return screen ? screen->Model.get() : nullptr;
}

void Later(float seconds, std::function<void()> callback) {
  // The popup's view model runs the routine; without a screen the callback is dropped.
  if (ViewModels::PolygonSkullRewardViewModel* screen = Screen()) {
    screen->StartRoutine(Screens::range::Delayed(seconds, std::move(callback)));
  }
}

// Hides the money, runs the close action once, closes the popup.
void Finish(PolygonSkullRewardModel& model) {
  if (TopBarModel* topBar = Screens::range::TopBar()) topBar->ShowMoney.Value(false);
  // Moved out and cleared before the call, so a second finish, or one started from inside the
  // action, finds nothing to run.
  std::function<void()> action = std::move(model.closeAction);
  model.closeAction = nullptr;
  if (action) action();
  model.Close();
}

}  // namespace

void PolygonSkullRewardModel::InitializeAdState() {
  adState_ = Tolvane::RewardedVideo().LoadedStatusChanged().Connect(
      [this] { CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded()); });
}

void PolygonSkullRewardModel::DisposeAdState() { adState_.Disconnect(); }

void PolygonSkullRewardModel::Continue() {
  if (PlayerData::RewardedTicketCount() > 0) {
    PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
    ViewModels::PolygonSkullRewardViewModel* screen = Screen();
    if (auto* badge = screen && screen->View() ? screen->View()->RewTicket() : nullptr) {
      badge->sceneObject().SetActive(PlayerData::RewardedTicketCount() > 0);
    }
    Kept();
    return;
  }
  if (Managers::GameManager* game = Managers::GameManager::Instance()) {
    game->ShowRewardedVideo(
        [] {
          // The popup may be gone when the video ends; the fresh lookup then gives null and
          // nothing is kept.
          if (PolygonSkullRewardModel* model = Model()) model->Kept();
        },
        {}, "SavePolygonSkullRewardShow");
  }
}

void PolygonSkullRewardModel::Kept() {
  DisposeAdState();
  // The session resumes at once; only the closing waits for the delay.
  if (Managers::SessionManager* session = Managers::SessionManager::Instance()) session->ResumeSession();
  Later(kKeepDelay, [] {
    if (PolygonSkullRewardModel* model = Model()) Finish(*model);
  });
}

void PolygonSkullRewardModel::Retry() {
  DisposeAdState();
  Later(kRetryDelay, [] {
    PolygonSkullRewardModel* model = Model();
    if (!model) return;
    if (TopBarModel* topBar = Screens::range::TopBar()) topBar->ShowMoney.Value(false);
    std::function<void()> action = std::move(model->closeAction);
    model->closeAction = nullptr;
    // Runs before the coins are set to 0 below, so the order matters to an action that reads the
    // visit's coins.
    if (action) action();
    if (TopBarModel* topBar = Screens::range::TopBar()) topBar->PolygonMoney.Value(0);
    Screens::range::SetCoins(0);
    model->Close();
  });
}

void PolygonSkullRewardModel::Close() {
  if (ViewModels::PolygonSkullRewardViewModel* screen = Screen()) screen->Close({});
}

}  // namespace Models
