#pragma once
// ViewModels::MissionViewModel: the daily missions screen. Its view holds each mission's claim
// button and progress text, which the daily reset refreshes.

#include "game/screens/missions/MissionModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class MissionView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<MissionView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("deadButton", &MissionView::deadButton)
        .Add("headShotButton", &MissionView::headShotButton)
        .Add("explosionButton", &MissionView::explosionButton)
        .Add("noMissButton", &MissionView::noMissButton)
        .Add("deadCurrentValue", &MissionView::deadCurrentValue)
        .Add("headShotCurrentValue", &MissionView::headShotCurrentValue)
        .Add("explosionCurrentValue", &MissionView::explosionCurrentValue)
        .Add("noMissCurrentValue", &MissionView::noMissCurrentValue);
  }

  engine::Ref<engine::ui::Button> deadButton;
  engine::Ref<engine::ui::Button> headShotButton;
  engine::Ref<engine::ui::Button> explosionButton;
  engine::Ref<engine::ui::Button> noMissButton;
  engine::Ref<engine::ui::Text> deadCurrentValue;
  engine::Ref<engine::ui::Text> headShotCurrentValue;
  engine::Ref<engine::ui::Text> explosionCurrentValue;
  engine::Ref<engine::ui::Text> noMissCurrentValue;
};

}  // namespace Views

namespace ViewModels {

class MissionViewModel : public Rendal::Core::ViewModel<Views::MissionView, Models::MissionModel> {
 public:
  static void DeclareFields(engine::FieldList<MissionViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::MissionView, Models::MissionModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
