/*
 * The popup's close button goes through the model, which looks its own popup up again in the UI
 * module's registry, so closing does nothing when either is absent.
 */
#include "game/screens/showanim/ShowAnimViewModel.h"

#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"

namespace Models {

void ShowAnimModel::Close() {
  UIModule* module = UIModule::Instance();
  if (auto* popup = module ? module->Get<ViewModels::ShowAnimViewModel>() : nullptr) popup->Close({});
}

}  // namespace Models

namespace ViewModels {

void ShowAnimViewModel::Bind() {
  if (engine::ui::Button* button = View()->CloseButton()) {
    closeClicked_ = button->onClick.AddListener([this] { Model->Close(); });
    button->sceneObject().SetActive(true);
  }
  StoreFeatureClose();
}

void ShowAnimViewModel::Unbind() {
  // The listener captures this view model, so it is dropped as soon as the binding ends.
  closeClicked_.Disconnect();
  StoreFeatureClose();
}

void ShowAnimViewModel::StoreFeatureClose() {
  UIModule* module = UIModule::Instance();
  auto* shop = module ? module->Get<ShopViewModel>() : nullptr;
  if (engine::ui::Canvas* canvas = shop ? shop->FeatureCanvas() : nullptr) canvas->setOverrideSorting(false);
}

}  // namespace ViewModels
