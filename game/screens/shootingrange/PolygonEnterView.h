#pragma once
// Views::PolygonEnterView: the widgets of the shooting range's entry popup, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class PolygonEnterView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<PolygonEnterView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("closeButton", &PolygonEnterView::closeButton);
  }

  // The button that starts the range.
  engine::ui::Button* CloseButton() const { return closeButton.get(); }

  engine::Ref<engine::ui::Button> closeButton;
};

}  // namespace Views
