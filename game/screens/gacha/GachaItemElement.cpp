/*
 * Fills one prize cell from its model and keeps a shared hold on that model.
 */
#include "game/screens/gacha/GachaItemElement.h"

namespace Views {

void GachaItemElement::Set(std::shared_ptr<Models::GachaItemModel> model) {
  Model = std::move(model);
  if (!Model) return;
  if (engine::ui::Image* picture = thumbnail.get()) picture->setSprite(Model->thumbnail.path());
  const auto rarity = static_cast<std::size_t>(Model->gachaRarity);
  // With three frames, Rare (2) still passes; with two it fails and the frame stays.
  if (auto* frame = FindComponent<engine::ui::Image>(); frame && rarity < gachaRarityBaseImage.size()) {
    frame->setSprite(gachaRarityBaseImage[rarity].path());
  }
}

}  // namespace Views
