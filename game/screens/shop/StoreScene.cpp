/*
 * Swaps the display between two item stands and the gacha box by switching scene objects on and
 * off, and writes the four counters from PlayerData. No page state is kept here, so the latest
 * call decides what shows. Hiding the gacha box brings no stand back: ConsumableControl has to be
 * called for that, and it leaves the box as it is.
 */
#include "game/screens/shop/StoreScene.h"

#include <string>

#include "game/foundation/PlayerData.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"

namespace Managers {
namespace {

void SetActive(engine::SceneObject& object, bool active) {
  if (object) object.SetActive(active);
}

void SetCount(const engine::Ref<engine::ui::Text>& text, int count) {
  if (auto* shown = text.get()) shown->setText("x" + std::to_string(count));
}

}  // namespace

void StoreScene::DeclareFields(engine::FieldList<StoreScene>& fields) {
  fields.Add("consumableObj", &StoreScene::consumableObj)
      .Add("unconsumableObj", &StoreScene::unconsumableObj)
      .Add("gachaBox", &StoreScene::gachaBox)
      .Add("rareText", &StoreScene::rareText)
      .Add("unCommonText", &StoreScene::unCommonText)
      .Add("commonText", &StoreScene::commonText)
      .Add("keyText", &StoreScene::keyText);
}

void StoreScene::ConsumableControl(bool consumable) {
  SetActive(consumableObj, consumable);
  SetActive(unconsumableObj, !consumable);
}

void StoreScene::GachaBoxSetActiveControl(bool gacha) {
  SetActive(gachaBox, gacha);
  if (!gacha) return;
  SetActive(consumableObj, false);
  SetActive(unconsumableObj, false);
}

void StoreScene::GachaStoreCountChange() {
  using Models::PlayerData;
  SetCount(rareText, PlayerData::RareBoxCount());
  SetCount(unCommonText, PlayerData::UnCommonBoxCount());
  SetCount(commonText, PlayerData::CommonBoxCount());
  SetCount(keyText, PlayerData::KeyCount());
  UIModule* module = UIModule::Instance();
  // The counters are written before this lookup, so they are current even when there is no UI
  // module or no shop to notify.
  if (auto* shop = module ? module->Get<ViewModels::ShopViewModel>() : nullptr) shop->ClosedFeaturesPanel();
}

}  // namespace Managers
