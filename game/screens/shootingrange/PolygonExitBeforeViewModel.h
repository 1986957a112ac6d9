#pragma once
// ViewModels::PolygonExitBeforeViewModel: the popup for leaving the shooting range early, opened
// from the top bar over the running range. Continue leaves with (16 - magazine) x (coins / 10)
// coins; the all-coins button, pulsing while a rewarded video is loaded, leaves with every coin
// and coins / 30 league points for a ticket or a video; close goes back to the range.

#include "game/screens/shootingrange/PolygonExitBeforeModel.h"
#include "game/screens/shootingrange/PolygonExitBeforeView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class PolygonExitBeforeViewModel
    : public Rendal::Core::ViewModel<Views::PolygonExitBeforeView, Models::PolygonExitBeforeModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::PolygonExitBeforeView, Models::PolygonExitBeforeModel>;
  static void DeclareFields(engine::FieldList<PolygonExitBeforeViewModel>& fields) { fields.Base<Base>(); }

  // The share paid for leaving without a video: (16 - clip) x (coins / 10), whole divisions.
  static int LeavingShare(int coins, int clip);

  void Bind() override;
  void Unbind() override;
  void ContinueOnClick();
  void RewardedContinue();
  void CloseClick();

 private:
  void OnCanWatchAdChanged(bool init, const bool& value);
  void PayAllAndLeave();

  engine::ScopedConnection continueClicked_, rewardedClicked_, closeClicked_, adState_;
};

}  // namespace ViewModels
