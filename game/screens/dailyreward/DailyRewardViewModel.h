#pragma once
// ViewModels::DailyRewardViewModel: the daily reward panel, an animated screen that pauses the
// game. The screen manager paints it once after building the screens (AdjustDailyRewards): past
// days grey, today's image pulsing unless its reward is taken (then its mark shows and the take
// button is off), every cell's reward text. The take button pays today's reward (an item from
// the shop catalogue the player does not own yet, or coins) and closes the panel.
//
// The panel stops only its own tweens (today's image, the take button and its graphic).
// Tweens run on real time. Main thread only.

#include "game/screens/dailyreward/DailyRewardModel.h"
#include "game/screens/dailyreward/DailyRewardView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class DailyRewardViewModel : public Rendal::Core::ViewModel<Views::DailyRewardView, Models::DailyRewardModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::DailyRewardView, Models::DailyRewardModel>;
  static void DeclareFields(engine::FieldList<DailyRewardViewModel>& fields) { fields.Base<Base>(); }

  // Close button: close; take button: TakeRewardButtonClick(today's cell); then the take button
  // pulses when today's reward is not taken.
  void Bind() override;
  void Unbind() override;

  // Paints the cells for the played day (none at day 0 or less: the take button is just off).
  void AdjustDailyRewards();
  // Pays today's reward once (an owned item day gives nothing more; a coin day of 0 or less
  // coins gives nothing), marks the day taken, then closes the panel. Without a cell it only closes.
  void TakeRewardButtonClick(Models::DailyRewardItemModel* item);
  // With `value` true the take button pulses; false does nothing.
  void OnCanWatchAdInitializedOrChanged(bool init, bool value);

 private:
  void StopOwnTweens();

  engine::ScopedConnection closeClicked_;
  engine::ScopedConnection takeClicked_;
};

}  // namespace ViewModels
