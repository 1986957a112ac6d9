/*
 * Builds the award map's cells from the model's page state and keeps them for one opening. Bind
 * subscribes to the state, whose callback goes through AddItemList and AddCell into the view's
 * lists, then gives the listed buttons a click listener that passes the click to the model.
 * ClosePopUp destroys the container and takes the same cells off those lists. Level progress and
 * the slider value live in PlayerData, ownership in the inventory.
 */
#include "game/screens/awardmap/OneYearMapViewModel.h"

#include <algorithm>
#include <cstdio>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace ViewModels {
namespace {

using Models::PlayerData;

// Four milestones of 25 levels make up the 100 event levels, so these two numbers have to change
// together.
constexpr int kLevelsPerMilestone = 25;
constexpr int kEventLevels = 100;
constexpr int kAwardCells = 4;  // per kind; special award cells count from 4

void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

// Without an inventory manager nothing counts as owned, so a reached cell stays claimable.
bool Owned(const std::string& itemId) {
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  return inventory && inventory->CheckInventory(itemId);
}

// Drops the entries found in `gone` and empty ones too; other entries, such as buttons set in the
// scene, stay.
template <class T>
void EraseAll(std::vector<engine::Ref<T>>& list, const std::vector<engine::Ref<T>>& gone) {
  std::erase_if(list, [&gone](const engine::Ref<T>& entry) {
    return !entry || std::find(gone.begin(), gone.end(), entry) != gone.end();
  });
}

}  // namespace

void OneYearMapViewModel::Bind() {
  Views::OneYearMapView* view = View();
  // Subscribing comes before the loop over view->buttons: cells built by the callback must be
  // listed by then, or their buttons get no click listener.
  stateSubscription_ = Model->CurrentState.Subscribe(
      [this](bool init, const Models::OneYearMapModel::OneYearPageState& value) { OnItemShopAdd(init, value); });
  if (!view) return;
  listeners_.push_back(Screens::Wire(view->closeButton.get(), [this] { ClosePopUp(); }));
  listeners_.push_back(Screens::Wire(view->tutorialNoButton.get(), [this] { ClosePopUp(); }));
  listeners_.push_back(Screens::Wire(view->tutorialYesButton.get(), [this] { TutorialClose(); }));
  for (const auto& entry : view->buttons) {
    engine::ui::Button* button = entry.get();
    if (!button) continue;
    listeners_.push_back(button->onClick.AddListener(
        [this, cell = engine::Ref<engine::ui::Button>(button)] { Model->ButtonClick(cell.get()); }));
  }
  Show(view->tutorial, false);
  if (engine::ui::Text* counter = view->levelText.get()) {
    // With a start level of 12, level 36 reads 24/100, and level 130, 118 levels on, is capped to
    // 100/100.
    const int progress = PlayerData::LastPlayedLevel() - PlayerData::CanBuyOneYearLevel();
    counter->setText(std::to_string(progress < kEventLevels ? progress : kEventLevels) + "/" +
                     std::to_string(kEventLevels));
  }
}

void OneYearMapViewModel::Unbind() {
  stateSubscription_ = {};
  listeners_.clear();
}

void OneYearMapViewModel::OnItemShopAdd(bool init, const Models::OneYearMapModel::OneYearPageState& value) {
  AddItemList(init, value.Bundles);
}

void OneYearMapViewModel::AddItemList(bool /*init*/, const std::vector<Models::ShopItemModel*>& itemEntries) {
  Views::OneYearMapView* view = View();
  if (!view || !view->otherElementsRoot) return;
  engine::SceneObject container = engine::Instantiate(view->otherElementsRoot, view->elementsRoot);
  Views::AwardItemEvent* award = _awardItem.get();
  Views::SpecialAwardItemEvent* special = _specialAwardItem.get();
  // The counters live on the templates and outlast an opening, so each build restarts them;
  // otherwise cells would be numbered on from the previous opening's.
  if (award) award->count = 0;
  if (special) special->count = kAwardCells;
  const bool unlocked = IsUnlocked();
  for (Models::ShopItemModel* entry : itemEntries) {
    if (!entry || static_cast<int>(entry->category) >= 2) continue;
    std::shared_ptr<Models::ItemData> item = entry->item.get();
    if (!item) continue;
    const bool armor = entry->category == Enumerations::ShopItemCategory::Armor;
    if (armor && item->itemType == Models::ItemData::Type::specialAwardItem && special) {
      // The count starts at 4, so the first armor gets index 0 and shares the first milestone with
      // the first weapon.
      AddCell(*special, special->count - kAwardCells, entry, unlocked, container.transform());
    } else if (!armor && item->itemType == Models::ItemData::Type::awardItem && award) {
      AddCell(*award, award->count, entry, false, container.transform());
    }
  }
  container.SetActive(true);
}

// Needs a view and an entry with an item, both checked by AddItemList. The template's count goes
// up only once a cell is built, so a copy without an AwardCell uses up no milestone.
void OneYearMapViewModel::AddCell(Views::AwardCell& cellTemplate, int milestoneIndex, Models::ShopItemModel* entry,
                                  bool buyShow, engine::Transform container) {
  Views::OneYearMapView* view = View();
  engine::SceneObject copy = engine::Instantiate(cellTemplate.sceneObject(), container);
  auto* cell = copy.FindComponent<Views::AwardCell>();
  auto* button = copy.FindComponentInChildren<engine::ui::Button>(true);
  if (!cell) return;
  view->buttons.emplace_back(button);
  view->elements.emplace_back(cell);
  // Mirrors what went into the view's lists, so that ClosePopUp can remove exactly these. A
  // missing button is listed as an empty reference, which Bind skips.
  builtButtons_.emplace_back(button);
  builtCells_.emplace_back(cell);
  if (engine::ui::Button* claim = cell->awardButton.get()) {
    const bool reached = ButtonInteractable(milestoneIndex);
    claim->setInteractable(reached);
    if (reached) {
      Views::Tint(claim, Views::AwardCell::kClaimable);
      // An owned item keeps the claimable tint but can't be claimed again.
      claim->setInteractable(!Owned(entry->item.get()->Id()));
    } else {
      Views::Tint(claim, Views::AwardCell::kLocked);
    }
  }
  cell->Set(entry->item.get()->Id(), entry);
  ++cellTemplate.count;
  if (buyShow) cell->BuyShow();
}

bool OneYearMapViewModel::ButtonInteractable(int count) const {
  // Folds indices 4 to 7 onto 0 to 3: with start level 10, index 5 becomes milestone 1, reached at
  // level 10 + 25 * 2 = 60.
  const int milestone = count < kAwardCells ? count : count - kAwardCells;
  return PlayerData::LastPlayedLevel() >= PlayerData::CanBuyOneYearLevel() + kLevelsPerMilestone * (milestone + 1);
}

void OneYearMapViewModel::ButtonText(bool value, engine::SceneObject getReward, engine::SceneObject buttonEquipped) {
  Show(getReward, !value);
  Show(buttonEquipped, value);
}

void OneYearMapViewModel::TutorialClose() {
  if (Views::OneYearMapView* view = View()) Show(view->tutorial, false);
}

void OneYearMapViewModel::ClosePopUp() {
  UIModule* module = UIModule::Instance();
  auto* shop = module ? module->Get<ShopViewModel>() : nullptr;
  if (shop && shop->View() && shop->View()->popupContentRoot &&
      shop->View()->popupContentRoot.sceneObject().activeInHierarchy()) {
    shop->Close({});
  }
  Model->StopListeningForLoadedVideos();
  Model->Close();
  Views::OneYearMapView* view = View();
  if (!view) return;
  // The container is expected as the first child of elementsRoot; anything placed before it would
  // be destroyed in its stead.
  if (view->elementsRoot && view->elementsRoot.childCount() > 0) {
    engine::SceneObject::Destroy(view->elementsRoot.GetChild(0).sceneObject());
  }
  // The cells go with their container: later openings must not wire their buttons again.
  EraseAll(view->buttons, builtButtons_);
  EraseAll(view->elements, builtCells_);
  builtButtons_.clear();
  builtCells_.clear();
}

void OneYearMapViewModel::SliderValue() {
  const int level = PlayerData::LastPlayedLevel();
  const int start = PlayerData::CanBuyOneYearLevel();
  float added = 0;
  // Upper bounds are inclusive: with start level 10, level 35 still adds 0.5 and level 36 adds
  // 1.2. Past level 110 nothing is added.
  if (level <= start + kLevelsPerMilestone) {
    added = 0.5f;
  } else if (level <= start + 2 * kLevelsPerMilestone) {
    added = 1.2f;
  } else if (level <= start + 3 * kLevelsPerMilestone) {
    added = 1.1f;
  } else if (level <= start + kEventLevels) {
    added = 1.2f;
  }
  PlayerData::SetSliderOneYearValue(PlayerData::SliderOneYearValue() + added);
  float shown = PlayerData::SliderOneYearValue();
  if (Views::OneYearMapView* view = View(); view && view->awardSlider) {
    view->awardSlider->setValue(shown);
    shown = view->awardSlider->value();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(shown));
  engine::Log::Info({}, std::string("Value: ") + text);
}

// Decides only whether special award cells call BuyShow; award cells are passed false.
bool OneYearMapViewModel::IsUnlocked() const {
  return Model && Owned(Model->CurrentState.Value().awardId);
}

}  // namespace ViewModels
