#pragma once
// Views::ShopCategoryButton: one tab of the shop (weapons, armors, cases). A touch on a tab that
// is not selected shows its selected sprite and raises TabSelected with its page; the shop then
// selects the tabs without raising anything (SetSelectedWithoutNotify).
//
//   engine::ScopedConnection tabs = Views::ShopCategoryButton::TabSelected().Connect(
//       [](Enumerations::ShopItemCategory page) { ... });
//
// Main thread only.

#include "game/screens/shop/ShopManager.h"
#include "platform/base/Signal.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"

namespace Views {

class ShopCategoryButton : public engine::Component, public engine::ui::ClickReceiver {
 public:
  static void DeclareFields(engine::FieldList<ShopCategoryButton>& fields);

  // Raised with the page of a tab touched while not selected.
  static engine::Sink<void(Enumerations::ShopItemCategory)> TabSelected();

  // A selected tab does nothing; another shows its selected sprite and raises TabSelected.
  void OnPointerClick(const engine::ui::PointerEvent& event) override;
  // Selected: the selected sprite and the label (the first text below the tab) at (0, 0, 0); when
  // the category hint is up, the shop hint replaces it, else the shop hint goes. Not selected:
  // the normal sprite and the label at (0, -15, 0).
  void SetSelectedWithoutNotify(bool state);

  Enumerations::ShopItemCategory Page() const { return tabPage; }
  bool Selected() const { return selected; }

  Enumerations::ShopItemCategory tabPage = Enumerations::ShopItemCategory::SniperGun;
  engine::Ref<engine::ui::Image> buttonImage;
  engine::AssetRef<engine::render::Sprite> normalSprite;
  engine::AssetRef<engine::render::Sprite> selectedSprite;
  // The category hint that points at the tabs.
  engine::SceneObject CategorieTutorialPanel;

 private:
  bool selected = false;
};

}  // namespace Views
