#pragma once
// Views::GachaView: the widgets of the gacha cases screen, set in the scene.

#include <memory>
#include <vector>

#include "game/screens/gacha/GachaItemElement.h"
#include "game/screens/gacha/GachaItemModel.h"
#include "game/ui/AnimatedView.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Views {

class GachaView : public Rendal::Views::AnimatedView {
 public:
  static void DeclareFields(engine::FieldList<GachaView>& fields) {
    fields.Base<Rendal::Views::AnimatedView>()
        .Add("commonBoxButton", &GachaView::commonBoxButton)
        .Add("uncommonBoxButton", &GachaView::uncommonBoxButton)
        .Add("rareBoxButton", &GachaView::rareBoxButton)
        .Add("selectedButton", &GachaView::selectedButton)
        .Add("commonBoxCount", &GachaView::commonBoxCount)
        .Add("unCommonBoxCount", &GachaView::unCommonBoxCount)
        .Add("rareBoxCount", &GachaView::rareBoxCount)
        .Add("keyCount", &GachaView::keyCount)
        .Add("closeButton", &GachaView::closeButton)
        .Add("spinButton", &GachaView::spinButton)
        .Add("closeSpinButton", &GachaView::closeSpinButton)
        .Add("closeKeyButton", &GachaView::closeKeyButton)
        .Add("gachaRoot", &GachaView::gachaRoot)
        .Add("gachaItem", &GachaView::gachaItem)
        .Add("spineRoot", &GachaView::spineRoot)
        .Add("spinnerObject", &GachaView::spinnerObject)
        .Add("gachaScreenBlocker", &GachaView::gachaScreenBlocker)
        .Add("spinPanel", &GachaView::spinPanel)
        .Add("spinCanvas", &GachaView::spinCanvas)
        .Add("notEnoughPanel", &GachaView::notEnoughPanel)
        .Add("enoughImage", &GachaView::enoughImage)
        .Add("enoughCloseButton", &GachaView::enoughCloseButton)
        .Add("enoughShopButton", &GachaView::enoughShopButton)
        .Add("keyCanvas", &GachaView::keyCanvas)
        .Add("contentCanvas", &GachaView::contentCanvas)
        .Add("gachaKeyTutorialCanvas", &GachaView::gachaKeyTutorialCanvas)
        .Add("gachaKeyTutorialPanel", &GachaView::gachaKeyTutorialPanel)
        .Add("gachaContentTutorialPanel", &GachaView::gachaContentTutorialPanel);
  }

  // The three case buttons (common, uncommon, rare) open the spin panel.
  engine::Ref<engine::ui::Button> commonBoxButton;
  engine::Ref<engine::ui::Button> uncommonBoxButton;
  engine::Ref<engine::ui::Button> rareBoxButton;
  // The marker put on the chosen case's button.
  engine::SceneObject selectedButton;
  // "x" and the count of each case kind and of the keys.
  engine::Ref<engine::ui::Text> commonBoxCount;
  engine::Ref<engine::ui::Text> unCommonBoxCount;
  engine::Ref<engine::ui::Text> rareBoxCount;
  engine::Ref<engine::ui::Text> keyCount;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Button> spinButton;
  engine::Ref<engine::ui::Button> closeSpinButton;
  engine::Ref<engine::ui::Button> closeKeyButton;
  // The parent of the content grid, and its cells as made.
  engine::Transform gachaRoot;
  std::vector<engine::SceneObject> goItemsList;
  // The cell template of the grid and the strip.
  engine::Ref<GachaItemElement> gachaItem;
  // The prize strip, a rectangle moved vertically; its cells lie along its local x axis.
  engine::Ref<engine::ui::RectTransform> spineRoot;
  // The pointer: the strip cell under it when the strip stops is the prize.
  engine::SceneObject spinnerObject;
  engine::SceneObject gachaScreenBlocker;
  engine::SceneObject spinPanel;
  engine::Ref<engine::ui::Canvas> spinCanvas;
  engine::SceneObject notEnoughPanel;
  engine::Ref<engine::ui::Image> enoughImage;
  engine::Ref<engine::ui::Button> enoughCloseButton;
  engine::Ref<engine::ui::Button> enoughShopButton;
  engine::Ref<engine::ui::Canvas> keyCanvas;
  engine::Ref<engine::ui::Canvas> contentCanvas;
  engine::Ref<engine::ui::Canvas> gachaKeyTutorialCanvas;
  engine::SceneObject gachaKeyTutorialPanel;
  engine::SceneObject gachaContentTutorialPanel;
  // The last prize won.
  std::shared_ptr<Models::GachaItemModel> rewardedGachaItem;
};

}  // namespace Views
