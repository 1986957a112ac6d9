#pragma once
// Views::RankUpView: the widgets of the rank-up popup, set in the scene: the old and the new rank
// side by side and the close button.

#include "game/screens/rankup/RankView.h"
#include "game/ui/AnimatedView.h"
#include "platform/ui/Selectable.h"

namespace Views {

class RankUpView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<RankUpView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("_closeButton", &RankUpView::_closeButton)
        .Add("_oldRankContainer", &RankUpView::_oldRankContainer)
        .Add("_newRankContainer", &RankUpView::_newRankContainer);
  }

  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  RankView* OldRankContainer() const { return _oldRankContainer.get(); }
  RankView* NewRankContainer() const { return _newRankContainer.get(); }

  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<RankView> _oldRankContainer;
  engine::Ref<RankView> _newRankContainer;
};

}  // namespace Views
