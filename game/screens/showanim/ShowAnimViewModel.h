#pragma once
// ViewModels::ShowAnimViewModel: a popup with a close button, over the shop's highlighted feature.
// Binding and unbinding both drop the shop's feature canvas back into the normal drawing order.
// Nothing in the game opens it yet; a scene may.

#include "game/screens/showanim/ShowAnimModel.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/ViewModel.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

namespace Views {

class ShowAnimView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<ShowAnimView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>().Add("closeButton", &ShowAnimView::closeButton);
  }

  engine::ui::Button* CloseButton() const { return closeButton.get(); }

  engine::Ref<engine::ui::Button> closeButton;
};

}  // namespace Views

namespace ViewModels {

class ShowAnimViewModel : public Rendal::Core::ViewModel<Views::ShowAnimView, Models::ShowAnimModel> {
 public:
  using Base = Rendal::Core::ViewModel<Views::ShowAnimView, Models::ShowAnimModel>;

  static void DeclareFields(engine::FieldList<ShowAnimViewModel>& fields) { fields.Base<Base>(); }

  // Wires and shows the close button, then StoreFeatureClose.
  void Bind() override;
  // Removes the close listener, then StoreFeatureClose.
  void Unbind() override;
  // Switches off the own sort order of the shop's feature canvas (ShopViewModel::FeatureCanvas, the shop view's featureCanvas).
  void StoreFeatureClose();

 private:
  engine::ScopedConnection closeClicked_;
};

}  // namespace ViewModels
