#pragma once
// ViewModels::PolygonEndViewModel: the shooting range's end popup, a full-screen popup. Bind
// shows the visit's coins and marks the range seen; continue pays the coins behind a 1 s fade to
// black and leaves the range for the hub map.

#include "game/screens/shootingrange/PolygonEndModel.h"
#include "game/screens/shootingrange/PolygonEndView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class PolygonEndViewModel : public Rendal::Core::ViewModel<Views::PolygonEndView, Models::PolygonEndModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::PolygonEndView, Models::PolygonEndModel>;
  static void DeclareFields(engine::FieldList<PolygonEndViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override;
  void Unbind() override { continueClicked_.Disconnect(); }
  void ContinueOnClick();

 private:
  engine::ScopedConnection continueClicked_;
};

}  // namespace ViewModels
