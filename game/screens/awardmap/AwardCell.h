#pragma once
// Views::AwardCell: what the award map's two cells share, an item cell (ItemElement) for one
// catalogue entry of the award map: its picture, name text, locked look, button and the two marks,
// "not owned" (the award cell's buttonGetReward, the special award cell's buttonIcon) and
// buttonEquipped. Views::AwardItemEvent (award weapons, item type awardItem) and
// Views::SpecialAwardItemEvent (special award armors, specialAwardItem) are the two kinds.
//
// Set(key, entry) fills the cell from an entry of its own item type only (others leave it unfilled):
// the thumbnail, the item id as text and as the name of the cell and of its button, awardId = key,
// the locked look shown (and the button tinted yellow) while the button can't be pressed, and the
// marks by whether the inventory holds the item. BuyShow hides the picture and the name text.

#include <string>

#include "game/foundation/ItemData.h"
#include "game/screens/shop/ShopManager.h"
#include "game/ui/widgets/Indicators.h"
#include "platform/base/Math.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class AwardCell : public ItemElement {
 public:
  static constexpr engine::Color kClaimable{0, 1, 0, 1};
  static constexpr engine::Color kLocked{1, 0.92156863f, 0.015686275f, 1};

  static void DeclareFields(engine::FieldList<AwardCell>& fields);

  void Set(const std::string& key, Models::ShopItemModel* model);
  void BuyShow();
  // The marks of an owned (true) or not owned (false) item.
  void ShowOwned(bool owned);

  // The item type this kind of cell shows.
  virtual Models::ItemData::Type OwnItemType() const = 0;
  // Shown while the item is not owned.
  virtual engine::SceneObject NotOwnedMark() const = 0;

  engine::Ref<engine::ui::Image> awardImage;
  engine::Ref<engine::ui::Image> awardBg;
  engine::Ref<engine::ui::Text> awardText;
  engine::SceneObject awardImageFalse;  // the locked look
  engine::Ref<engine::ui::Button> awardButton;
  std::string awardId;
  engine::Ref<engine::ui::Text> moneyAmount;
  int count = 0;  // the running index; the templates count the cells made from them
  Models::ShopItemModel* Model = nullptr;
  engine::SceneObject buttonEquipped;
};

// Tints a cell button's image.
void Tint(engine::ui::Button* button, engine::Color color);

class AwardItemEvent : public AwardCell {
 public:
  static void DeclareFields(engine::FieldList<AwardItemEvent>& fields) {
    fields.Base<AwardCell>().Add("buttonGetReward", &AwardItemEvent::buttonGetReward);
  }
  Models::ItemData::Type OwnItemType() const override { return Models::ItemData::Type::awardItem; }
  engine::SceneObject NotOwnedMark() const override { return buttonGetReward; }

  engine::SceneObject buttonGetReward;
};

class SpecialAwardItemEvent : public AwardCell {
 public:
  static void DeclareFields(engine::FieldList<SpecialAwardItemEvent>& fields) {
    fields.Base<AwardCell>().Add("buttonIcon", &SpecialAwardItemEvent::buttonIcon);
  }
  Models::ItemData::Type OwnItemType() const override { return Models::ItemData::Type::specialAwardItem; }
  engine::SceneObject NotOwnedMark() const override { return buttonIcon; }

  engine::SceneObject buttonIcon;
};

}  // namespace Views
