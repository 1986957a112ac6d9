#pragma once
// ViewModels::RateUsViewModel: the store-rating request after a victory. Each star press shows
// the thank-you text, colours the stars up to the one pressed and, from five stars, runs the
// store's review flow on the scene's RateUsReviewController (each press its own flow). The stars
// stay pressable. Without a review controller in the scene five stars log an Error and start
// nothing. The close button runs the model's close action.

#include <vector>

#include "game/screens/rateus/RateUsModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class RateUsView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<RateUsView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("_closeButton", &RateUsView::_closeButton)
        .Add("_beforeEvaluationText", &RateUsView::_beforeEvaluationText)
        .Add("_afterEvaluationText", &RateUsView::_afterEvaluationText)
        .Add("_stars", &RateUsView::_stars);
  }

  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  engine::ui::Text* BeforeEvaluationText() const { return _beforeEvaluationText.get(); }
  engine::ui::Text* AfterEvaluationText() const { return _afterEvaluationText.get(); }
  // Star 1 first.
  const std::vector<engine::Ref<engine::ui::Button>>& Stars() const { return _stars; }

  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::ui::Text> _beforeEvaluationText;
  engine::Ref<engine::ui::Text> _afterEvaluationText;
  std::vector<engine::Ref<engine::ui::Button>> _stars;
};

}  // namespace Views

namespace ViewModels {

class RateUsViewModel : public Rendal::Core::ViewModel<Views::RateUsView, Models::RateUsModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::RateUsView, Models::RateUsModel>;

  static void DeclareFields(engine::FieldList<RateUsViewModel>& fields) { fields.Base<Base>(); }

  // Wires the close button and the stars (each fully transparent), the before-rating text shown.
  void Bind() override;
  void Unbind() override;
  // The press of star `value` (1 to the number of stars).
  void Rate(int value);

 private:
  engine::ScopedConnection closeClicked_;
  std::vector<engine::ScopedConnection> starClicked_;
};

}  // namespace ViewModels
