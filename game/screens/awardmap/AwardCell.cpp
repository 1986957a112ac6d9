/*
 * Fills an award map cell from a catalogue entry and switches its parts to match what can be
 * pressed and what is owned. Set does the whole fill and ends in ShowOwned, which also works alone
 * once ownership changes. Unassigned widgets are skipped, so a partly wired cell is filled as far
 * as it goes.
 */
#include "game/screens/awardmap/AwardCell.h"

#include "game/foundation/InventoryManager.h"

namespace Views {
namespace {

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

void Show(engine::Component* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

void Tint(engine::ui::Button* button, engine::Color color) {
  if (!button) return;
  if (auto* image = button->sceneObject().FindComponent<engine::ui::Image>()) image->setColor(color);
}

void AwardCell::DeclareFields(engine::FieldList<AwardCell>& fields) {
  fields.Base<ItemElement>()
      .Add("awardImage", &AwardCell::awardImage)
      .Add("awardBg", &AwardCell::awardBg)
      .Add("awardText", &AwardCell::awardText)
      .Add("awardImageFalse", &AwardCell::awardImageFalse)
      .Add("awardButton", &AwardCell::awardButton)
      .Add("awardId", &AwardCell::awardId)
      .Add("moneyAmount", &AwardCell::moneyAmount)
      .Add("count", &AwardCell::count)
      .Add("buttonEquipped", &AwardCell::buttonEquipped);
}

void AwardCell::Set(const std::string& key, Models::ShopItemModel* model) {
  std::shared_ptr<Models::ItemData> item = model ? model->item.get() : nullptr;
  // Checked before anything is written, so a refused entry leaves the cell's earlier content as it
  // was.
  if (!item || item->itemType != OwnItemType()) return;
  Model = model;
  if (engine::ui::Image* picture = thumbnail.get()) picture->setSprite(item->thumbnail.path());
  if (engine::ui::Text* name = awardText.get()) name->setText(item->Id());
  sceneObject().setName(item->Id());
  engine::ui::Button* button = awardButton.get();
  if (button) button->sceneObject().setName(item->Id());
  awardId = key;
  // Read here, not decided: the button's state must be set before Set runs. A pressable button
  // keeps its present colour.
  const bool interactable = button && button->interactable();
  Show(awardImageFalse, !interactable);
  if (!interactable) Tint(button, kLocked);
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  // The button already carries the item id as its name. Without a button or an inventory the item
  // counts as not owned.
  ShowOwned(inventory && button && inventory->CheckInventory(button->sceneObject().name()));
}

void AwardCell::ShowOwned(bool owned) {
  Show(NotOwnedMark(), !owned);
  Show(buttonEquipped, owned);
}

void AwardCell::BuyShow() {
  Show(awardImage.get(), false);
  Show(awardText.get(), false);
}

}  // namespace Views
