#pragma once
// ViewModels::ShopViewModel: the shop screen. The player's cameras are hidden while it is open.

#include <vector>

#include "game/screens/shop/ShopModel.h"
#include "game/screens/shop/ShopView.h"
#include "game/ui/ViewModel.h"
#include "platform/render/Camera.h"

namespace ViewModels {

class ShopViewModel : public Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel> {
 public:
  static void DeclareFields(engine::FieldList<ShopViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel>>().Add("playerCameras",
                                                                                   &ShopViewModel::playerCameras);
  }

  void Bind() override {}
  void Unbind() override {}

  // The cameras hidden while the shop is open.
  std::vector<engine::Ref<engine::render::Camera>> playerCameras;
};

}  // namespace ViewModels
