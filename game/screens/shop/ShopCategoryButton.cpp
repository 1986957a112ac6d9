/*
 * Draws one shop tab and reports touches on it. A touch sends the tab's page through a signal that
 * all tabs share, and the selected flag changes only when SetSelectedWithoutNotify is called back.
 * That call raises no signal, so a listener can update every tab from inside the event without
 * starting a loop.
 */
#include "game/screens/shop/ShopCategoryButton.h"

#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/EngineLocal.h"
#include "platform/ui/Text.h"

namespace Views {
namespace {

// Kept in EngineLocal and not in a tab, so listeners connect once and need no tab instance.
struct TabEvents {
  engine::Signal<void(Enumerations::ShopItemCategory)> selected;
};

constexpr engine::Vector3 kSelectedLabel{0, 0, 0};
constexpr engine::Vector3 kNormalLabel{0, -15, 0};

// The first text below the tab (the tab itself not counted).
engine::ui::Text* Label(engine::Transform tab) {
  for (int i = 0, n = tab.childCount(); i < n; ++i) {
    if (auto* text = tab.GetChild(i).sceneObject().FindComponentInChildren<engine::ui::Text>(true)) return text;
  }
  return nullptr;
}

engine::SceneObject ShopHint() {
  UIModule* module = UIModule::Instance();
  auto* shop = module ? module->Get<ViewModels::ShopViewModel>() : nullptr;
  return shop ? shop->ShopTutorialPanel() : engine::SceneObject();
}

}  // namespace

void ShopCategoryButton::DeclareFields(engine::FieldList<ShopCategoryButton>& fields) {
  fields.Add("tabPage", &ShopCategoryButton::tabPage)
      .Add("buttonImage", &ShopCategoryButton::buttonImage)
      .Add("normalSprite", &ShopCategoryButton::normalSprite)
      .Add("selectedSprite", &ShopCategoryButton::selectedSprite)
      .Add("CategorieTutorialPanel", &ShopCategoryButton::CategorieTutorialPanel);
}

engine::Sink<void(Enumerations::ShopItemCategory)> ShopCategoryButton::TabSelected() {
  return engine::EngineLocal<TabEvents>::Get().selected;
}

void ShopCategoryButton::OnPointerClick(const engine::ui::PointerEvent&) {
  if (selected) return;
  // Set before the signal, so whatever sprite a listener chooses through SetSelectedWithoutNotify
  // is the one that stays.
  if (auto* image = buttonImage.get()) image->setSprite(selectedSprite.path());
  engine::EngineLocal<TabEvents>::Get().selected.Emit(tabPage);
}

void ShopCategoryButton::SetSelectedWithoutNotify(bool state) {
  selected = state;
  engine::ui::Text* label = Label(transform());
  if (!state) {
    if (auto* image = buttonImage.get()) image->setSprite(normalSprite.path());
    if (label) label->transform().setLocalPosition(kNormalLabel);
    // A tab being deselected leaves both hints alone; only the selected one moves them on.
    return;
  }
  if (auto* image = buttonImage.get()) image->setSprite(selectedSprite.path());
  engine::SceneObject hint = ShopHint();
  // Selecting a tab with the category hint up swaps it for the shop hint. Selecting again finds
  // the category hint down and hides the shop hint too.
  if (CategorieTutorialPanel && CategorieTutorialPanel.activeSelf()) {
    if (hint) hint.SetActive(true);
    CategorieTutorialPanel.SetActive(false);
  } else if (hint) {
    hint.SetActive(false);
  }
  if (label) label->transform().setLocalPosition(kSelectedLabel);
}

}  // namespace Views
