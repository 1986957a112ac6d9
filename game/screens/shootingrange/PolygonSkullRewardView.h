#pragma once
// Views::PolygonSkullRewardView: the widgets of the shooting range's skull-reward popup, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class PolygonSkullRewardView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<PolygonSkullRewardView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("rewTicket", &PolygonSkullRewardView::rewTicket)
        .Add("heartIndicator", &PolygonSkullRewardView::heartIndicator)
        .Add("continueAdButton", &PolygonSkullRewardView::continueAdButton)
        .Add("retryButton", &PolygonSkullRewardView::retryButton)
        .Add("losingCoins", &PolygonSkullRewardView::losingCoins);
  }

  // The rewarded-ticket badge.
  engine::ui::Image* RewTicket() const { return rewTicket.get(); }
  engine::ui::Image* HeartIndicator() const { return heartIndicator.get(); }
  // Keeps the coins for a ticket or rewarded video.
  engine::ui::Button* ContinueAdButton() const { return continueAdButton.get(); }
  // Gives the coins up.
  engine::ui::Button* RetryButton() const { return retryButton.get(); }
  // The coins at stake.
  engine::ui::Text* LosingCoins() const { return losingCoins.get(); }

  engine::Ref<engine::ui::Image> rewTicket;
  engine::Ref<engine::ui::Image> heartIndicator;
  engine::Ref<engine::ui::Button> continueAdButton;
  engine::Ref<engine::ui::Button> retryButton;
  engine::Ref<engine::ui::Text> losingCoins;
};

}  // namespace Views
