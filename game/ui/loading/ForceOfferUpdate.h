#pragma once
// The update-offer popup of the loading scene's screen registry (SplashUIModule): its model, view
// and view model. Whoever opens it hands the model the action to run when the popup is closed.
//
//   auto* popup = SplashUIModule::Instance()->Get<ViewModels::ForceOfferUpdateViewModel>();
//   popup->Model->CloseAction = [] { ... };
//   popup->Open({});

#include <functional>

#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace Models {

class ForceOfferUpdateModel {
 public:
  // Run when the popup has closed.
  std::function<void()> CloseAction;
};

}  // namespace Models

namespace Views {

class ForceOfferUpdateView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<ForceOfferUpdateView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>();
  }
};

}  // namespace Views

namespace ViewModels {

class ForceOfferUpdateViewModel
    : public Rendal::Core::ViewModel<Views::ForceOfferUpdateView, Models::ForceOfferUpdateModel> {
 public:
  static void DeclareFields(engine::FieldList<ForceOfferUpdateViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::ForceOfferUpdateView, Models::ForceOfferUpdateModel>>();
  }

  void Bind() override {}
  void Unbind() override {}
};

}  // namespace ViewModels
