/*
 * Fills one shop cell from a catalogue entry. Set draws an open entry and SetLock a level-locked
 * one; both record the entry in Model and draw its pictures through ShowPictures. Scene references
 * are tested before use, so a cell that lacks a part still shows the others.
 */
#include "game/screens/shop/ShopItemElement.h"

#include <string>

#include "game/foundation/InventoryManager.h"
#include "platform/base/Log.h"

namespace Views {
namespace {

const char* TypeName(Models::ItemData::Type type) {
  using Type = Models::ItemData::Type;
  switch (type) {
    case Type::gameItem:
      return "gameItem";
    case Type::purchaseItem:
      return "purchaseItem";
    case Type::adItem:
      return "adItem";
    case Type::gachaItem:
      return "gachaItem";
    case Type::gachaItemCoin:
      return "gachaItemCoin";
    case Type::awardItem:
      return "awardItem";
    case Type::specialAwardItem:
      return "specialAwardItem";
    case Type::subscriptionItem:
      return "subscriptionItem";
  }
  return "";
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* shown = text.get()) shown->setText(value);
}

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

}  // namespace

void ShopItemElement::DeclareFields(engine::FieldList<ShopItemElement>& fields) {
  fields.Base<ItemElement>()
      .Add("rewardObj", &ShopItemElement::rewardObj)
      .Add("sValueCount", &ShopItemElement::sValueCount)
      .Add("dValueCount", &ShopItemElement::dValueCount)
      .Add("rarity", &ShopItemElement::rarity)
      .Add("check", &ShopItemElement::check);
}

void ShopItemElement::ShowPictures(const Models::ShopItemModel& model) {
  std::shared_ptr<Models::ItemData> item = model.item.get();
  // An entry without an item leaves the pictures drawn before in place.
  if (!item) return;
  if (auto* image = thumbnail.get()) image->setSprite(item->thumbnail.path());
  if (auto* image = rarity.get()) image->setSprite(item->itemRarity.path());
}

void ShopItemElement::Set(Models::ShopItemModel* model) {
  Model = model;
  std::shared_ptr<Models::ItemData> item = model ? model->item.get() : nullptr;
  // Model is already replaced here, but without an item the badge, texts and check mark keep their
  // former state.
  if (!item) return;
  ShowPictures(*model);
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  // Without an inventory the item counts as not owned.
  const bool owned = inventory && inventory->CheckInventory(item->Id());
  // A rewardValue of 0 or less means ads cannot unlock the item, so the badge goes and its texts
  // stay untouched. With rewardValue 3 and one ad watched the texts read "1/" and "3".
  if (item->rewardValue <= 0) {
    Show(rewardObj, false);
  } else {
    Show(rewardObj, !owned);
    SetText(sValueCount, std::to_string(item->rewardValue));
    SetText(dValueCount, std::to_string(model->rewardAdCount) + "/");
  }
  if (owned) engine::Log::Info({}, std::string("InventoryManager CheckInventory: ") + TypeName(item->itemType));
  Show(check, owned);
}

void ShopItemElement::SetLock(Models::ShopItemModel* model, const Models::LockShopItemwAdsModel* lockModel) {
  // Decided before the test for a missing step below, so that a null lockModel still hides the
  // badge.
  Show(rewardObj, lockModel && lockModel->isUnlockable && !lockModel->isUnlocked);
  Model = model;
  if (model) ShowPictures(*model);
  if (!lockModel) return;
  SetText(sValueCount, std::to_string(lockModel->unlockAdCount));
  SetText(dValueCount, std::to_string(lockModel->currentAdCount) + "/");
}

}  // namespace Views
