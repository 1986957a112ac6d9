#pragma once
// ViewModels::OneYearPopUpViewModel: the award popup. Its showing starts the event for the player:
// the start level of the award map (PlayerData::CanBuyOneYearLevel) becomes the level reached, and
// "CanBuyOneYearLevel: " with it is logged. The hub map shows it once per installation.

#include "game/screens/awardmap/OneYearPopUpModel.h"
#include "game/screens/awardmap/OneYearPopUpView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class OneYearPopUpViewModel : public Rendal::Core::ViewModel<Views::OneYearPopUpView, Models::OneYearPopUpModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::OneYearPopUpView, Models::OneYearPopUpModel>;

  static void DeclareFields(engine::FieldList<OneYearPopUpViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override;

 private:
  engine::ScopedConnection closeClicked_;
};

}  // namespace ViewModels
