#pragma once
// Views::DefeatView: the widgets of the popup of a lost level, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Views {

class DefeatView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<DefeatView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("heartIndicator", &DefeatView::heartIndicator)
        .Add("continueAdButton", &DefeatView::continueAdButton)
        .Add("skipButton", &DefeatView::skipButton)
        .Add("retryButton", &DefeatView::retryButton)
        .Add("shopButton", &DefeatView::shopButton)
        .Add("skipRewardedIcon", &DefeatView::skipRewardedIcon)
        .Add("rewTicketContinue", &DefeatView::rewTicketContinue)
        .Add("rewTicketSkip", &DefeatView::rewTicketSkip);
  }

  // The ad mark on the skip button.
  engine::ui::Image* SkipRewardedIcon() const { return skipRewardedIcon.get(); }
  // The rewarded-ticket badges of the continue and skip buttons.
  engine::ui::Image* RewTicketContinue() const { return rewTicketContinue.get(); }
  engine::ui::Image* RewTicketSkip() const { return rewTicketSkip.get(); }
  // The countdown, drawn as a heart that drains.
  engine::ui::Image* HeartIndicator() const { return heartIndicator.get(); }
  engine::ui::Button* ContinueAdButton() const { return continueAdButton.get(); }
  engine::ui::Button* SkipButton() const { return skipButton.get(); }
  engine::ui::Button* RetryButton() const { return retryButton.get(); }
  engine::ui::Button* ShopButton() const { return shopButton.get(); }

  engine::Ref<engine::ui::Image> heartIndicator;
  engine::Ref<engine::ui::Button> continueAdButton;
  engine::Ref<engine::ui::Button> skipButton;
  engine::Ref<engine::ui::Button> retryButton;
  engine::Ref<engine::ui::Button> shopButton;
  engine::Ref<engine::ui::Image> skipRewardedIcon;
  engine::Ref<engine::ui::Image> rewTicketContinue;
  engine::Ref<engine::ui::Image> rewTicketSkip;
};

}  // namespace Views
