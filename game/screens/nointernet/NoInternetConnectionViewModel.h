#pragma once
// ViewModels::NoInternetConnectionViewModel: the popup shown while there is no connection. It holds
// the game's pause but never becomes the current popup. Its close button runs the model's Close.

#include "game/screens/nointernet/NoInternetConnectionModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace Views {

class NoInternetConnectionView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<NoInternetConnectionView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("_closebutton", &NoInternetConnectionView::_closebutton);
  }

  engine::ui::Button* CloseButton() const { return _closebutton.get(); }

  engine::Ref<engine::ui::Button> _closebutton;
};

}  // namespace Views

namespace ViewModels {

class NoInternetConnectionViewModel
    : public Rendal::Core::ViewModel<Views::NoInternetConnectionView, Models::NoInternetConnectionModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::NoInternetConnectionView, Models::NoInternetConnectionModel>;

  static void DeclareFields(engine::FieldList<NoInternetConnectionViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override {
    Model->Opened = true;
    if (auto* button = View()->CloseButton()) closeClicked_ = button->onClick.AddListener([this] { Model->Close(); });
  }
  void Unbind() override {
    Model->Opened = false;
    closeClicked_.Disconnect();
  }

 private:
  engine::ScopedConnection closeClicked_;
};

}  // namespace ViewModels
