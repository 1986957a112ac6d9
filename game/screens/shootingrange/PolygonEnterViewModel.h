#pragma once
// ViewModels::PolygonEnterViewModel: the shooting range's entry popup, opened from the hub map's
// range button; its close button closes it and starts the range.

#include "game/screens/shootingrange/PolygonEnterModel.h"
#include "game/screens/shootingrange/PolygonEnterView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"

namespace ViewModels {

class PolygonEnterViewModel : public Rendal::Core::ViewModel<Views::PolygonEnterView, Models::PolygonEnterModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::PolygonEnterView, Models::PolygonEnterModel>;
  static void DeclareFields(engine::FieldList<PolygonEnterViewModel>& fields) { fields.Base<Base>(); }

  void Bind() override {
    if (auto* close = View()->CloseButton()) closeClicked_ = close->onClick.AddListener([this] { Model->Close(); });
  }
  void Unbind() override { closeClicked_.Disconnect(); }

 private:
  engine::ScopedConnection closeClicked_;
};

}  // namespace ViewModels
