/*
 * Registers the widgets and places under fixed names and hands them to the screen's code.
 * CrossPromoViewModel takes the three card buttons from here to wire them; CrossPromoModel takes
 * the images to set pictures and the places to show or hide them. The accessors do no checks, so a
 * caller must expect a null pointer or an empty object.
 */
#pragma once
// Views::CrossPromoView: the cross-promotion cards' widgets. The three card places (the hub map's
// small card, the victory screen's small and large cards) are objects inside those screens, set in
// the scene; this view only holds them.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Views {

class CrossPromoView : public Rendal::Views::AnimatedView {
 public:
  // The quoted names are independent of the C++ member names: renaming a member leaves its
  // registered name as it was. The base view's fields are registered first.
  static void DeclareFields(engine::FieldList<CrossPromoView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("promoSmallMapImage", &CrossPromoView::promoSmallMapImage)
        .Add("promoSmallWinImage", &CrossPromoView::promoSmallWinImage)
        .Add("promoLargeWinImage", &CrossPromoView::promoLargeWinImage)
        .Add("promoSmallMapButton", &CrossPromoView::promoSmallMapButton)
        .Add("promoSmallWinButton", &CrossPromoView::promoSmallWinButton)
        .Add("promoLargeWinButton", &CrossPromoView::promoLargeWinButton)
        .Add("promoLargeWinCloseButton", &CrossPromoView::promoLargeWinCloseButton)
        .Add("contentSmallMap", &CrossPromoView::contentSmallMap)
        .Add("contentSmallWin", &CrossPromoView::contentSmallWin)
        .Add("contentLargeWin", &CrossPromoView::contentLargeWin);
  }

  // The reference is resolved at each call; null means there is no image, and ShowPicture then
  // does nothing.
  engine::ui::Image* PromoSmallMapImage() const { return promoSmallMapImage.get(); }
  engine::ui::Image* PromoSmallWinImage() const { return promoSmallWinImage.get(); }
  engine::ui::Image* PromoLargeWinImage() const { return promoLargeWinImage.get(); }
  engine::ui::Button* PromoSmallMapButton() const { return promoSmallMapButton.get(); }
  engine::ui::Button* PromoSmallWinButton() const { return promoSmallWinButton.get(); }
  engine::ui::Button* PromoLargeWinButton() const { return promoLargeWinButton.get(); }
  // The model's delayed routine does not use this button: it takes the close button from the
  // victory view.
  engine::ui::Button* PromoLargeWinCloseButton() const { return promoLargeWinCloseButton.get(); }
  // Spelled without the t, unlike its field; the model calls it by this spelling.
  engine::SceneObject ContenSmallMap() const { return contentSmallMap; }
  engine::SceneObject ContentSmallWin() const { return contentSmallWin; }
  engine::SceneObject ContentLargeWin() const { return contentLargeWin; }

  engine::Ref<engine::ui::Image> promoSmallMapImage;
  engine::Ref<engine::ui::Image> promoSmallWinImage;
  engine::Ref<engine::ui::Image> promoLargeWinImage;
  engine::Ref<engine::ui::Button> promoSmallMapButton;
  engine::Ref<engine::ui::Button> promoSmallWinButton;
  engine::Ref<engine::ui::Button> promoLargeWinButton;
  engine::Ref<engine::ui::Button> promoLargeWinCloseButton;
  // The three card places.
  engine::SceneObject contentSmallMap;
  engine::SceneObject contentSmallWin;
  engine::SceneObject contentLargeWin;
};

}  // namespace Views
