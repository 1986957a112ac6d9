#pragma once
// Views::OneYearPopUpView: the award popup's widgets, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Selectable.h"

namespace Views {

class OneYearPopUpView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<OneYearPopUpView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("closeButton", &OneYearPopUpView::closeButton);
  }

  engine::Ref<engine::ui::Button> closeButton;
};

}  // namespace Views
