/*
 * Registers the shop screen's widgets by name and, when the scene starts, runs a coroutine that
 * gets the popup content laid out before the first opening. The coroutine shows the content far
 * off screen, waits one fixed step, then puts it back hidden and at scale 0.
 */
#include "game/screens/shop/ShopView.h"

namespace Views {

// The base view's fields are declared first, then this class's own under their member names. A
// widget added to the header needs an entry here too.
void ShopView::DeclareFields(engine::FieldList<ShopView>& fields) {
  fields.Base<Rendal::Views::AnimatedView>()
      .Add("popupContentRoot", &ShopView::popupContentRoot)
      .Add("gunCategoryButton", &ShopView::gunCategoryButton)
      .Add("armorCategoryButton", &ShopView::armorCategoryButton)
      .Add("gachaCategoryButton", &ShopView::gachaCategoryButton)
      .Add("buyButton", &ShopView::buyButton)
      .Add("unlockRewardButton", &ShopView::unlockRewardButton)
      .Add("lockedItemRewardButton", &ShopView::lockedItemRewardButton)
      .Add("topCloseButton", &ShopView::topCloseButton)
      .Add("gachaOpenButton", &ShopView::gachaOpenButton)
      .Add("gachaOpenItemButton", &ShopView::gachaOpenItemButton)
      .Add("gachaButton", &ShopView::gachaButton)
      .Add("missionOpenButton", &ShopView::missionOpenButton)
      .Add("polygonOpenButton", &ShopView::polygonOpenButton)
      .Add("elementsRoot", &ShopView::elementsRoot)
      .Add("indicatorRoot", &ShopView::indicatorRoot)
      .Add("scrollSnap", &ShopView::scrollSnap)
      .Add("moneyTextDisplay", &ShopView::moneyTextDisplay)
      .Add("moneyImageDisplay", &ShopView::moneyImageDisplay)
      .Add("unlockLevelDisplay", &ShopView::unlockLevelDisplay)
      .Add("storePlayerImage", &ShopView::storePlayerImage)
      .Add("storePlayerImagePos", &ShopView::storePlayerImagePos)
      .Add("storePlayerObject", &ShopView::storePlayerObject)
      .Add("gunStability", &ShopView::gunStability)
      .Add("gunDamage", &ShopView::gunDamage)
      .Add("gunAmmo", &ShopView::gunAmmo)
      .Add("itemName", &ShopView::itemName)
      .Add("armorName", &ShopView::armorName)
      .Add("gunAmmoValue", &ShopView::gunAmmoValue)
      .Add("damageValue", &ShopView::damageValue)
      .Add("gunStabilityValue", &ShopView::gunStabilityValue)
      .Add("scopeValue", &ShopView::scopeValue)
      .Add("categorieTutorialPanel", &ShopView::categorieTutorialPanel)
      .Add("featureTutorialPanel", &ShopView::featureTutorialPanel)
      .Add("shopTutorialPanel", &ShopView::shopTutorialPanel)
      .Add("featureCanvas", &ShopView::featureCanvas)
      .Add("categorieTutoCloseButton", &ShopView::categorieTutoCloseButton)
      .Add("featureTutoCloseButton", &ShopView::featureTutoCloseButton)
      .Add("rewTicketUnlock", &ShopView::rewTicketUnlock)
      .Add("rewTicketLockedItem", &ShopView::rewTicketLockedItem)
      .Add("m_StringTable", &ShopView::m_StringTable);
}

void ShopView::OnStart() { StartRoutine(LayOutOffScreen()); }

engine::Routine ShopView::LayOutOffScreen() {
  engine::Transform content = popupContentRoot;
  if (!content) co_return;
  // Read before the move below, because it is what the content is put back to after the wait.
  const engine::Vector3 home = content.localPosition();
  // Full size and active are needed for the step that follows. The far offset keeps the content
  // out of sight meanwhile.
  content.setLocalScale({1, 1, 1});
  content.sceneObject().SetActive(true);
  content.setLocalPosition({-100000, 0, 0});
  co_await engine::NextFixedStep();
  // The scene may have destroyed the content while the routine was suspended, so the handle is
  // tested again before it is used.
  if (!content) co_return;
  // Moved home before hiding, so a later opening only has to activate and scale the content.
  content.setLocalPosition(home);
  content.sceneObject().SetActive(false);
  content.setLocalScale({0, 0, 0});
}

}  // namespace Views
