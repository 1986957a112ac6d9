#pragma once
// ViewModels::ShopViewModel: the shop screen. The player's cameras are hidden while it is open;
// every level start shows the level's vision through it.

#include <vector>

#include "game/gameplay/level/LevelBehaviour.h"

#include "game/screens/shop/ShopModel.h"
#include "game/screens/shop/ShopView.h"
#include "game/ui/ViewModel.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace ViewModels {

class ShopViewModel : public Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel> {
 public:
  static void DeclareFields(engine::FieldList<ShopViewModel>& fields) {
    fields.Base<Rendal::Core::ViewModel<Views::ShopView, Models::ShopModel>>()
        .Add("playerCameras", &ShopViewModel::playerCameras)
        .Add("FeatureCanvas", &ShopViewModel::FeatureCanvas);
  }

  void Bind() override {}
  void Unbind() override {}

  // At every level start: the top bar's vision label off for the plain day and night visions, on
  // with "THERMAL VISION ACTIVE" or "NIGHT VISION ACTIVE" for the scopes' visions; then the
  // level's vision goes onto the scene. Any other vision changes nothing.
  void ItemVisionOnLevel(LevelBehaviour* currentLevel);
  // The gacha page's look: the store shows the gacha box.
  void ClosedFeaturesPanel();

  // The cameras hidden while the shop is open.
  std::vector<engine::Ref<engine::render::Camera>> playerCameras;
  // The canvas of the shop's highlighted feature, drawn above the rest while it keeps its own order.
  engine::Ref<engine::ui::Canvas> FeatureCanvas;
};

}  // namespace ViewModels
