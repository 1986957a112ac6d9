#pragma once
// The update-offer popup of the loading scene's screen registry (SplashUIModule): its model, view
// and view model. Whoever opens it hands the model the action to run when the popup has closed.
// Its update button opens the app's store page (GameLinks); its close button shows and closes the
// popup unless AppSettings::ForceUpdate is set, when it is hidden and the popup can't be closed.
//
//   auto* popup = SplashUIModule::Instance()->Get<ViewModels::ForceOfferUpdateViewModel>();
//   popup->Model->CloseAction = [] { ... };
//   popup->Open({});

#include <functional>

#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace Models {

class ForceOfferUpdateModel {
 public:
  // Closes the popup with CloseAction as the close callback.
  void Close();

  // Run when the popup has closed.
  std::function<void()> CloseAction;
};

}  // namespace Models

namespace Views {

class ForceOfferUpdateView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<ForceOfferUpdateView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("updateButton", &ForceOfferUpdateView::updateButton)
        .Add("closeButton", &ForceOfferUpdateView::closeButton);
  }

  engine::ui::Button* UpdateButton() const { return updateButton.get(); }
  engine::ui::Button* CloseButton() const { return closeButton.get(); }

  engine::Ref<engine::ui::Button> updateButton;
  engine::Ref<engine::ui::Button> closeButton;
};

}  // namespace Views

namespace ViewModels {

class ForceOfferUpdateViewModel
    : public Rendal::Core::ViewModel<Views::ForceOfferUpdateView, Models::ForceOfferUpdateModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::ForceOfferUpdateView, Models::ForceOfferUpdateModel>;

  static void DeclareFields(engine::FieldList<ForceOfferUpdateViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;

 private:
  engine::ScopedConnection updateClicked_;
  engine::ScopedConnection closeClicked_;
};

}  // namespace ViewModels
