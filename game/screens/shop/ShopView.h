#pragma once
// Views::ShopView: the shop screen's view. Its popup content carries the shop's sound source.

#include "game/ui/AnimatedView.h"

namespace Views {

class ShopView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<ShopView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("popupContentRoot", &ShopView::popupContentRoot)
        .Add("storePlayerObject", &ShopView::storePlayerObject);
  }

  engine::Transform popupContentRoot;
  // The player's figure shown in the shop; the hub map hides it as it goes.
  engine::SceneObject storePlayerObject;
};

}  // namespace Views
