#pragma once
// ViewModels::TopBarViewModel: the in-level heads-up bar (level number, money, shooting-range
// winnings). Its view is a simple one: it opens and closes at once.

#include "game/screens/topbar/TopBarModel.h"
#include "game/ui/SimpleView.h"
#include "game/ui/ViewModel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class TopBarView : public Rendal::Views::SimpleView {
 public:
  static void DeclareFields(engine::FieldList<TopBarView>& fields) {
    fields.Base<Rendal::Views::SimpleView>()
        .Add("levelIndicator", &TopBarView::levelIndicator)
        .Add("polyGonCase", &TopBarView::polyGonCase)
        .Add("polyGonText", &TopBarView::polyGonText)
        .Add("btnPolygonExit", &TopBarView::btnPolygonExit)
        .Add("headdistanceIndicator", &TopBarView::headdistanceIndicator);
  }

  // The level number's text.
  engine::Ref<engine::ui::Text> levelIndicator;
  // The shooting range's winnings case.
  engine::SceneObject polyGonCase;
  // The shooting range's hint and its exit button.
  engine::SceneObject polyGonText;
  engine::Ref<engine::ui::Button> btnPolygonExit;
  // The head-shot distance text.
  engine::Ref<engine::ui::Text> headdistanceIndicator;
};

}  // namespace Views

namespace ViewModels {

class TopBarViewModel : public Rendal::Core::ViewModel<Views::TopBarView, Models::TopBarModel> {
 public:
  static void DeclareFields(engine::FieldList<TopBarViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::TopBarView, Models::TopBarModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
