#pragma once
// Views::ShopItemElement: one cell of the shop's pager. An open entry shows its own thumbnail and
// rarity, its ad badge ("watched/" and needed) while ads can still unlock it, and the check mark
// once owned; a level-locked weapon or armor shows the placeholder's pictures and the badge of
// its ladder step while that step is the unlockable one.

#include "game/screens/shop/ShopManager.h"
#include "game/ui/widgets/Indicators.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Views {

class ShopItemElement : public ItemElement {
 public:
  static void DeclareFields(engine::FieldList<ShopItemElement>& fields);

  // Shows `model`'s entry.
  void Set(Models::ShopItemModel* model);
  // Shows the placeholder `model` with the ad badge of the ladder step `lockModel` (none: no
  // badge); the check mark is left as it is.
  void SetLock(Models::ShopItemModel* model, const Models::LockShopItemwAdsModel* lockModel);

  // The entry shown, none before the first Set.
  Models::ShopItemModel* Model = nullptr;
  engine::SceneObject rewardObj;
  engine::Ref<engine::ui::Text> sValueCount;
  engine::Ref<engine::ui::Text> dValueCount;
  engine::Ref<engine::ui::Image> rarity;
  engine::SceneObject check;

 private:
  void ShowPictures(const Models::ShopItemModel& model);
};

}  // namespace Views
