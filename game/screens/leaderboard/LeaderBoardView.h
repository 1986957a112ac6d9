#pragma once
// Views::LeaderBoardView: the widgets of the league board, set in the scene.

#include <vector>

#include "game/ui/AnimatedView.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/localization/StringTables.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class LeaderBoardView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<LeaderBoardView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("closeButton", &LeaderBoardView::closeButton)
        .Add("elementsRoot", &LeaderBoardView::elementsRoot)
        .Add("scrollSnap", &LeaderBoardView::scrollSnap)
        .Add("leagueText", &LeaderBoardView::leagueText)
        .Add("leagueImage", &LeaderBoardView::leagueImage)
        .Add("leaguesButton", &LeaderBoardView::leaguesButton)
        .Add("rankImagesUI", &LeaderBoardView::rankImagesUI)
        .Add("rankTextVictory", &LeaderBoardView::rankTextVictory)
        .Add("m_StringTable", &LeaderBoardView::m_StringTable);
  }

  engine::ui::Button* CloseButton() const { return closeButton.get(); }
  engine::ui::PagedScrollView* ScrollSnap() const { return scrollSnap.get(); }
  engine::ui::Text* LeagueText() const { return leagueText.get(); }

  engine::Ref<engine::ui::Button> closeButton;
  // The rows' parent, with a vertical layout group.
  engine::Transform elementsRoot;
  // The league track: one page per league row.
  engine::Ref<engine::ui::PagedScrollView> scrollSnap;
  engine::Ref<engine::ui::Text> leagueText;
  engine::Ref<engine::ui::Image> leagueImage;
  // The marker pulsed over the league button.
  engine::Transform leaguesButton;
  // Each shows the current league's picture.
  std::vector<engine::Ref<engine::ui::Image>> rankImagesUI;
  // Shows the current league's name.
  engine::Ref<engine::ui::Text> rankTextVictory;
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;
};

}  // namespace Views
