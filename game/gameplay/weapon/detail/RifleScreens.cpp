/*
 * Reaches the screens and managers through their singletons at the moment of each call and keeps
 * no pointer between calls. A missing link in the chain is an ordinary case: the writers then do
 * nothing and the readers answer false or 0, so the rifle can call them without checking which
 * screens exist.
 */
#include "game/gameplay/weapon/detail/RifleScreens.h"

#include <memory>

#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/defeat/DefeatViewModel.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"

namespace weapon {

namespace {
// Null when there is no UI module.
template <class TViewModel>
TViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<TViewModel>() : nullptr;
}
}  // namespace

void ShowBulletCount(int count) {
  if (auto* topBar = Screen<ViewModels::TopBarViewModel>(); topBar && topBar->Model) topBar->Model->Bullet.Value(count);
}

void ShowRangeExitButton() {
  auto* topBar = Screen<ViewModels::TopBarViewModel>();
  // The view is tested apart from its view model, since either may be absent.
  Views::TopBarView* view = topBar ? topBar->View() : nullptr;
  if (engine::ui::Button* button = view ? view->btnPolygonExit.get() : nullptr) button->sceneObject().SetActive(true);
}

bool OnShootingRange() {
  Managers::LevelManager* levels = Managers::LevelManager::Instance();
  LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr;
  return level && level->LevelType == Models::LevelTypes::Polygon;
}

bool TakeRewardedContinue() {
  auto* defeat = Screen<ViewModels::DefeatViewModel>();
  if (!defeat || !defeat->Model || !defeat->Model->AdSuccess) return false;
  // Clearing the mark makes one video worth one continue: a second call returns false until it is
  // set again.
  defeat->Model->AdSuccess = false;
  return true;
}

int SelectedWeaponZoom() { return WeaponZoom(Models::PlayerData::SelectedGun()); }

int WeaponZoom(std::string_view itemId) {
  const Managers::ShopManager* shop = Managers::ShopManager::Instance();
  const Models::ShopItemModel* entry = shop ? shop->Find(itemId) : nullptr;
  // This shared pointer keeps the item alive while `weapon` points into it.
  std::shared_ptr<Models::ItemData> item = entry ? entry->item.get() : nullptr;
  // The cast gives null for an item that is not a weapon, which then reads as zoom 0.
  auto* weapon = dynamic_cast<const Models::WeaponItem*>(item.get());
  return weapon ? weapon->zoomValue : 0;
}

}  // namespace weapon
