#pragma once
// Views::OneYearMapView: the widgets of the event award map, set in the scene. The cells of an
// opening are built in a copy of the container template under elementsRoot; `buttons` and
// `elements` list the live cells' buttons and cells.

#include <vector>

#include "game/screens/awardmap/AwardCell.h"
#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class OneYearMapView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<OneYearMapView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("closeButton", &OneYearMapView::closeButton)
        .Add("tutorialYesButton", &OneYearMapView::tutorialYesButton)
        .Add("tutorialNoButton", &OneYearMapView::tutorialNoButton)
        .Add("levelText", &OneYearMapView::levelText)
        .Add("buttons", &OneYearMapView::buttons)
        .Add("tutorial", &OneYearMapView::tutorial)
        .Add("elementsRoot", &OneYearMapView::elementsRoot)
        .Add("otherElementsRoot", &OneYearMapView::otherElementsRoot)
        .Add("awardSlider", &OneYearMapView::awardSlider);
  }

  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> tutorialYesButton;
  engine::Ref<engine::ui::Button> tutorialNoButton;
  engine::Ref<engine::ui::Text> levelText;  // levels done out of 100
  // The cell buttons that get a click listener.
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  // The cell button clicked last.
  engine::Ref<engine::ui::Button> currentButton;
  engine::SceneObject tutorial;
  engine::Transform elementsRoot;     // the parent of the container of cells
  engine::SceneObject otherElementsRoot;  // the container template
  engine::Ref<engine::ui::Slider> awardSlider;
  std::vector<engine::Ref<AwardCell>> elements;
};

}  // namespace Views
