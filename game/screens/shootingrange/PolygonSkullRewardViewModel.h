#pragma once
// ViewModels::PolygonSkullRewardViewModel: the shooting range's skull-reward popup, opened over
// the running range. Bind shows the ticket badge and the coins at stake, wires keep (usable while
// a rewarded video is loaded) and give-up, and reveals give-up 2 s of real time later.

#include "game/screens/shootingrange/PolygonSkullRewardModel.h"
#include "game/screens/shootingrange/PolygonSkullRewardView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/engine/Routine.h"

namespace ViewModels {

class PolygonSkullRewardViewModel
    : public Rendal::Core::ViewModel<Views::PolygonSkullRewardView, Models::PolygonSkullRewardModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::PolygonSkullRewardView, Models::PolygonSkullRewardModel>;
  static void DeclareFields(engine::FieldList<PolygonSkullRewardViewModel>& fields) { fields.Base<Base>(); }

  // Seconds before the give-up button shows.
  float retryButtonDelay() const { return 2; }

  void Bind() override;
  void Unbind() override;

 private:
  void OnCanWatchAdChanged(bool init, const bool& value);
  engine::Routine RevealRetryButton();

  engine::ScopedConnection retryClicked_, continueClicked_;
};

}  // namespace ViewModels
