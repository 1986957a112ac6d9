#pragma once
// Views::ShopView: the widgets of the shop screen, set in the scene. Its popup content carries the
// shop's sound source. When the scene starts, the popup content is laid out once off screen (one
// physics step at (-100000, 0, 0), then back, hidden and at scale 0), so the first opening finds
// it laid out.

#include "game/screens/shop/ShopCategoryButton.h"
#include "game/ui/AnimatedView.h"
#include "game/ui/widgets/CustomButtonElement.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/Routine.h"
#include "platform/localization/StringTables.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class ShopView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<ShopView>& fields);

  engine::Transform popupContentRoot;
  // The three tabs.
  engine::Ref<ShopCategoryButton> gunCategoryButton;
  engine::Ref<ShopCategoryButton> armorCategoryButton;
  engine::Ref<ShopCategoryButton> gachaCategoryButton;
  // Buy with coins, unlock an ad item, unlock the ladder step.
  engine::Ref<CustomButtonElement> buyButton;
  engine::Ref<CustomButtonElement> unlockRewardButton;
  engine::Ref<CustomButtonElement> lockedItemRewardButton;
  engine::Ref<engine::ui::Button> topCloseButton;
  // Both open the case screen.
  engine::Ref<engine::ui::Button> gachaOpenButton;
  engine::Ref<engine::ui::Button> gachaOpenItemButton;
  // Shown at every opening; their targets are set in the scene.
  engine::Ref<engine::ui::Button> gachaButton;
  engine::Ref<engine::ui::Button> missionOpenButton;
  engine::Ref<engine::ui::Button> polygonOpenButton;
  // The parents of the cells and of the dots, and the pager that holds the cells.
  engine::Transform elementsRoot;
  engine::Transform indicatorRoot;
  engine::Ref<engine::ui::PagedScrollView> scrollSnap;
  // The price or state text, the coin icon beside it, the level-lock text.
  engine::Ref<engine::ui::Text> moneyTextDisplay;
  engine::Ref<engine::ui::Image> moneyImageDisplay;
  engine::Ref<engine::ui::Text> unlockLevelDisplay;
  // The 3D player image, its home position and the store's player object.
  engine::Transform storePlayerImage;
  engine::Transform storePlayerImagePos;
  engine::SceneObject storePlayerObject;
  // The statistic texts; each row (a text's parent) is shown or hidden as a whole.
  engine::Ref<engine::ui::Text> gunStability;
  engine::Ref<engine::ui::Text> gunDamage;
  engine::Ref<engine::ui::Text> gunAmmo;
  engine::Ref<engine::ui::Text> itemName;
  engine::Ref<engine::ui::Text> armorName;
  // The statistic bars take the weapon's raw values.
  engine::Ref<engine::ui::Slider> gunAmmoValue;
  engine::Ref<engine::ui::Slider> damageValue;
  engine::Ref<engine::ui::Slider> gunStabilityValue;
  engine::Ref<engine::ui::Text> scopeValue;
  // The first-visit tutorial.
  engine::SceneObject categorieTutorialPanel;
  engine::SceneObject featureTutorialPanel;
  engine::SceneObject shopTutorialPanel;
  engine::Ref<engine::ui::Canvas> featureCanvas;
  engine::Ref<engine::ui::Button> categorieTutoCloseButton;
  engine::Ref<engine::ui::Button> featureTutoCloseButton;
  // The ticket badges of the two unlock-with-ad buttons.
  engine::SceneObject rewTicketUnlock;
  engine::SceneObject rewTicketLockedItem;
  // Holds "Selected", "IN CASE" and "Level".
  engine::AssetRef<engine::localization::StringTableCollection> m_StringTable;

 protected:
  void OnStart() override;

 private:
  engine::Routine LayOutOffScreen();
};

}  // namespace Views
