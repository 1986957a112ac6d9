/*
 * Connects the three card buttons to the model's taps and runs a round of picks followed by the
 * delayed close-button check.
 */
#include "game/screens/crosspromo/CrossPromoViewModel.h"

#include "game/screens/ScreenButtons.h"

namespace ViewModels {

void CrossPromoViewModel::Initialize() {
  Base::Initialize();
  // Set before the view is tested, since the model reaches the card lists through it.
  Model->viewModel = this;
  Views::CrossPromoView* view = View();
  if (!view) return;
  smallMapClicked_ = Screens::Wire(view->PromoSmallMapButton(), [this] { SmallMapButtonAction(); });
  smallWinClicked_ = Screens::Wire(view->PromoSmallWinButton(), [this] { SmallWinButtonAction(); });
  largeWinClicked_ = Screens::Wire(view->PromoLargeWinButton(), [this] { LargeWinButtonAction(); });
}

void CrossPromoViewModel::InitializeCrossPromo() {
  Model->Initialize();
  StartRoutine(Model->LargeCrossPromoCloseButtonActive());
}

}  // namespace ViewModels
