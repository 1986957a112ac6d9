#pragma once
// Views::GachaItemElement: a cell that shows one prize, in a case's content grid or on the prize
// strip: its picture and the frame of its rarity. Strip cells carry a flat collision box and the
// tag "GachaItem", which is how the prize under the pointer is found.

#include <memory>
#include <vector>

#include "game/screens/gacha/GachaItemModel.h"
#include "game/ui/widgets/Indicators.h"
#include "platform/ui/Graphic.h"

namespace Views {

class GachaItemElement : public ItemElement {
 public:
  static void DeclareFields(engine::FieldList<GachaItemElement>& fields) {
    fields.Base<ItemElement>()
        .Add("gachaRarityBaseImage", &GachaItemElement::gachaRarityBaseImage)
        .Add("gachaRarityItemImage", &GachaItemElement::gachaRarityItemImage);
  }

  // Shows `model`: its picture on the thumbnail and, on the cell's own image, the frame of its
  // rarity (frame number gachaRarity of gachaRarityBaseImage); a rarity without a frame leaves the
  // frame as it was.
  void Set(std::shared_ptr<Models::GachaItemModel> model);

  std::shared_ptr<Models::GachaItemModel> Model;
  // One frame sprite per rarity, indexed by the rarity's value.
  std::vector<engine::AssetRef<engine::render::Sprite>> gachaRarityBaseImage;
  std::vector<engine::AssetRef<engine::render::Sprite>> gachaRarityItemImage;};

}  // namespace Views
