#pragma once
// ViewModels::DailyRewardViewModel: the daily reward panel of the hub map.

#include "game/screens/dailyreward/DailyRewardModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class DailyRewardViewModel : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::DailyRewardModel> {
 public:
  static void DeclareFields(engine::FieldList<DailyRewardViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::DailyRewardModel>>();
  }

  void Bind() override {}
  void Unbind() override {}

  // Paints the day cells for the played day; called once, after the screens are built. The panel
  // has no day cells yet, so there is nothing to paint.
  void AdjustDailyRewards() {}
};

}  // namespace ViewModels
