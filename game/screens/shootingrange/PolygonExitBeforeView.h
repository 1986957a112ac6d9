#pragma once
// Views::PolygonExitBeforeView: the widgets of the popup for leaving the shooting range early, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class PolygonExitBeforeView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<PolygonExitBeforeView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("rewTicket", &PolygonExitBeforeView::rewTicket)
        .Add("continueButton", &PolygonExitBeforeView::continueButton)
        .Add("closeButton", &PolygonExitBeforeView::closeButton)
        .Add("polyGonCaseCoinText", &PolygonExitBeforeView::polyGonCaseCoinText)
        .Add("exitpolyGonCaseCoinText", &PolygonExitBeforeView::exitpolyGonCaseCoinText)
        .Add("multiplyRewardAdButtonContainer", &PolygonExitBeforeView::multiplyRewardAdButtonContainer)
        .Add("multiplyRewardAdButton", &PolygonExitBeforeView::multiplyRewardAdButton)
        .Add("missionOpenButton", &PolygonExitBeforeView::missionOpenButton)
        .Add("gachaButton", &PolygonExitBeforeView::gachaButton);
  }

  // The rewarded-ticket badge.
  engine::ui::Image* RewTicket() const { return rewTicket.get(); }
  // Leaves with a share of the coins.
  engine::ui::Button* ContinueButton() const { return continueButton.get(); }
  // Back to the range.
  engine::ui::Button* CloseButton() const { return closeButton.get(); }
  // All the coins won in the visit.
  engine::ui::Text* PolyGonCaseCoinText() const { return polyGonCaseCoinText.get(); }
  // The share paid for leaving without a video.
  engine::ui::Text* ExitpolyGonCaseCoinText() const { return exitpolyGonCaseCoinText.get(); }
  // Pulses while a video can be watched.
  engine::Transform MultiplyRewardAdButtonContainer() const { return multiplyRewardAdButtonContainer; }
  // Leaves with all the coins for a ticket or rewarded video.
  engine::ui::Button* MultiplyRewardAdButton() const { return multiplyRewardAdButton.get(); }
  engine::ui::Button* MissionOpenButton() const { return missionOpenButton.get(); }
  engine::ui::Button* GachaButton() const { return gachaButton.get(); }

  engine::Ref<engine::ui::Image> rewTicket;
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> polyGonCaseCoinText;
  engine::Ref<engine::ui::Text> exitpolyGonCaseCoinText;
  engine::Transform multiplyRewardAdButtonContainer;
  engine::Ref<engine::ui::Button> multiplyRewardAdButton;
  engine::Ref<engine::ui::Button> missionOpenButton;
  engine::Ref<engine::ui::Button> gachaButton;
};

}  // namespace Views
