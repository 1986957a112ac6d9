#pragma once
// Views::PolygonEndView: the widgets of the shooting range's end popup, set in the scene.

#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class PolygonEndView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<PolygonEndView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("polyGonCaseCoinText", &PolygonEndView::polyGonCaseCoinText)
        .Add("continueButton", &PolygonEndView::continueButton);
  }

  // The coins won in the visit.
  engine::ui::Text* PolyGonCaseCoinText() const { return polyGonCaseCoinText.get(); }
  engine::ui::Button* ContinueButton() const { return continueButton.get(); }

  engine::Ref<engine::ui::Text> polyGonCaseCoinText;
  engine::Ref<engine::ui::Button> continueButton;
};

}  // namespace Views
