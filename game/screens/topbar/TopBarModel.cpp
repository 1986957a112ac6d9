/*
 * Turns the bar's button presses into calls on other screens. Each target is looked up at the time
 * of the press and skipped if absent, while the shop press only flips a value.
 */
#include "game/screens/topbar/TopBarModel.h"

#include "game/screens/settings/SettingsViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"

namespace Models {
namespace {

// A missing module and a missing screen both end in null with one error logged, so callers need
// only a null test.
template <class V>
V* Screen() {
  UIModule* module = UIModule::Instance();
  V* found = module ? module->template Get<V>() : nullptr;
  if (!found) engine::Log::Error({}, "[TopBar] " + engine::SimpleTypeName(typeid(V)) + " is not in the screen registry");
  return found;
}

}  // namespace

void TopBarModel::OpenSettingsPopup() {
  if (auto* settings = Screen<ViewModels::SettingsViewModel>()) settings->Open({});
}

void TopBarModel::OpenShop() { ShowMoney.Value(!ShowMoney.Value()); }

void TopBarModel::ClosePolygonLevel() {
  if (Managers::UIManager* ui = Managers::UIManager::Instance()) ui->PolygonExitBeforePopupOpen({});
}

void TopBarModel::VisionOpen() {
  if (auto* topBar = Screen<ViewModels::TopBarViewModel>()) topBar->VisionActive({});
}

}  // namespace Models
