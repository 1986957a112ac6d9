/*
 * Finds a screen's view model afresh on each call through the UIModule instance, then writes to
 * its model or, for the hit colour, straight to its view. A lookup that fails hands a null on to
 * its caller, which skips the write. No pointer is kept between calls, so screens may come and go
 * between them.
 */
#include "game/gameplay/shot/detail/ShotScreens.h"

#include "game/screens/topbar/TopBarViewModel.h"
#include "game/screens/victory/VictoryViewModel.h"
#include "game/ui/UIModule.h"

namespace shot {
namespace {

template <class ViewModel>
ViewModel* Screen() {
  UIModule* screens = UIModule::Instance();
  return screens ? screens->Get<ViewModel>() : nullptr;
}

Models::VictoryModel* Victory() {
  auto* victory = Screen<ViewModels::VictoryViewModel>();
  return victory ? victory->Model.get() : nullptr;
}

}  // namespace

void AddHeadMoney(int amount) {
  // Adds to the total already held: 100 held and 50 added give 150.
  if (Models::VictoryModel* victory = Victory()) victory->HeadMoney.Value(victory->HeadMoney.Value() + amount);
}

void AddOneShotMoney(int amount) {
  if (Models::VictoryModel* victory = Victory()) victory->OneShotMoney.Value(victory->OneShotMoney.Value() + amount);
}

void MarkHeadDistanceHit() {
  auto* topBar = Screen<ViewModels::TopBarViewModel>();
  Views::TopBarView* view = topBar ? topBar->View() : nullptr;
  if (view && view->headdistanceIndicator) view->headdistanceIndicator->setColor({1, 0.92156863f, 0.015686275f, 1});
}

void ShowSettingsButton(bool shown) {
  auto* topBar = Screen<ViewModels::TopBarViewModel>();
  if (topBar && topBar->Model) topBar->Model->SettingsButtonState.Value(shown);
}

}  // namespace shot
