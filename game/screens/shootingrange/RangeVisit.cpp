/*
 * Gives the range's popups one place to reach the managers behind a visit. Each call looks its
 * object up afresh and copes with a missing one by returning 0 or null or by skipping that step,
 * so nothing here holds state between calls. A popup announces the leaving first and calls Leave
 * later, once its fade has finished.
 */
#include "game/screens/shootingrange/RangeVisit.h"

#include "game/gameplay/enemies/EnemyManager.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/weapon/Gun.h"
#include "game/gameplay/zones/TargetsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/Engine.h"
#include "platform/standins/adjust/Adjust.h"

namespace Screens::range {
namespace {

constexpr const char* kLeaveToken = "hb4rnx";
constexpr const char* kLeaveInterstitial = "PolygonLevel_Completed";

Views::MapView* Map() {
  Managers::UIManager* ui = engine::FindFirstOfType<Managers::UIManager>();
  return ui ? ui->mapView() : nullptr;
}

}  // namespace

int Coins() {
  TargetsManager* targets = engine::FindFirstOfType<TargetsManager>();
  return targets ? targets->caseCoin : 0;
}

void SetCoins(int coins) {
  if (TargetsManager* targets = engine::FindFirstOfType<TargetsManager>()) targets->caseCoin = coins;
}

int Clip() {
  Gun* rifle = Gun::gun.get();
  return rifle ? rifle->Clip : 0;
}

Models::TopBarModel* TopBar() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->Model.get() : nullptr;
}

void AnnounceLeaving() {
  Views::MapView* map = Map();
  // activeInHierarchy also needs the panel's parents to be active, so a panel switched on under a
  // hidden map does not hold back the interstitial.
  const bool tutorial = map && map->polygonTutorialPanel && map->polygonTutorialPanel.activeInHierarchy();
  if (!tutorial) {
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->ShowInterstitial(kLeaveInterstitial);
  }
  // Sent with or without the interstitial.
  AnnounceLeavingEvent();
}

void AnnounceLeavingEvent() { vendor::adjust::Adjust::TrackEvent(vendor::adjust::AdjustEvent(kLeaveToken)); }

Views::TopBarView* TopBarView() {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  return topBar ? topBar->View() : nullptr;
}

void HideTutorialPanel() {
  if (Views::MapView* map = Map(); map && map->polygonTutorialPanel) map->polygonTutorialPanel.SetActive(false);
}

void Leave(const std::function<void()>& closeImmediate) {
  // The order is fixed: the level goes first, then the popup, then the enemies are reset, and the
  // move to the next level comes last, when the old visit has been cleared. Payouts that depend on
  // the visit's coins or magazine have to be read before this call.
  if (Managers::LevelManager* levels = engine::FindFirstOfType<Managers::LevelManager>()) levels->DisposeLevel();
  if (closeImmediate) closeImmediate();
  if (EnemyManager* enemies = engine::FindFirstOfType<EnemyManager>()) enemies->Reset();
  if (Managers::GameManager* game = Managers::GameManager::Instance()) game->TransitionToNextLevelFromPolygon();
}

engine::Routine Delayed(float seconds, std::function<void()> callback) {
  // Both parameters are taken by value, so the coroutine keeps its own copies through the wait; a
  // reference to the caller's callback could dangle by then.
  co_await engine::WaitRealSeconds(seconds);
  if (callback) callback();
}

}  // namespace Screens::range
