#pragma once
// Views::DailyRewardView: the daily reward panel: the seven day cells and their images in day
// order, the close and take buttons and the countdown to the next day.

#include <vector>

#include "game/gameplay/countdowns/CountDownManager.h"
#include "game/screens/dailyreward/DailyRewardItemModel.h"
#include "game/ui/AnimatedView.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Views {

class DailyRewardView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<DailyRewardView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("dailyRewardItemsDataList", &DailyRewardView::dailyRewardItemsDataList)
        .Add("dailyRewardImages", &DailyRewardView::dailyRewardImages)
        .Add("closeButton", &DailyRewardView::closeButton)
        .Add("takeRewardButton", &DailyRewardView::takeRewardButton)
        .Add("countDownText", &DailyRewardView::countDownText);
  }

  std::vector<engine::Ref<Models::DailyRewardItemModel>> dailyRewardItemsDataList;  // day 1 first
  std::vector<engine::Ref<engine::ui::Image>> dailyRewardImages;                     // today's pulses
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> takeRewardButton;
  engine::Ref<Managers::CountDownManager> countDownText;
};

}  // namespace Views
