#pragma once
// ViewModels::NoInternetConnectionViewModel: the popup shown while there is no connection. It holds
// the game's pause but never becomes the current popup.

#include "game/screens/nointernet/NoInternetConnectionModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"

namespace ViewModels {

class NoInternetConnectionViewModel
    : public Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::NoInternetConnectionModel> {
 public:
  static void DeclareFields(engine::FieldList<NoInternetConnectionViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Rendal::Views::AnimatedView, Models::NoInternetConnectionModel>>();
  }

  void Bind() override { Model->Opened = true; }
  void Unbind() override { Model->Opened = false; }
};

}  // namespace ViewModels
