/*
 * Binds the bar's widget fields to the names under which the scene stores them; the header's
 * accessors then hand out whatever was filled in.
 */
#include "game/screens/topbar/TopBarView.h"

namespace Views {

void TopBarView::DeclareFields(engine::FieldList<TopBarView>& fields) {
  // The base view's fields are declared first. Each string is a stored key and must keep its exact
  // spelling, odd capitals included, or the scene's reference no longer reaches its field.
  fields.Base<Rendal::Views::SimpleView>()
      .Add("moneyIndicator", &TopBarView::moneyIndicator)
      .Add("moneyIndicatorAnimator", &TopBarView::moneyIndicatorAnimator)
      .Add("moneyIndicatorShopButton", &TopBarView::moneyIndicatorShopButton)
      .Add("polyGonCase", &TopBarView::polyGonCase)
      .Add("polyGonCaseCoinText", &TopBarView::polyGonCaseCoinText)
      .Add("polyGonText", &TopBarView::polyGonText)
      .Add("btnPolygonExit", &TopBarView::btnPolygonExit)
      .Add("bulletIndicator", &TopBarView::bulletIndicator)
      .Add("bulletPolygonIndicator", &TopBarView::bulletPolygonIndicator)
      .Add("levelIndicator", &TopBarView::levelIndicator)
      .Add("headdistanceIndicator", &TopBarView::headdistanceIndicator)
      .Add("settingsButton", &TopBarView::settingsButton)
      .Add("visionButton", &TopBarView::visionButton)
      .Add("rightTouchLine", &TopBarView::rightTouchLine)
      .Add("leftTouchLine", &TopBarView::leftTouchLine);
}

}  // namespace Views
