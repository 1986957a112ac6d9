/*
 * Connects the shop model's values to the widgets and turns clicks, tab choices and pager swipes
 * back into model calls. A change of the page state first rebuilds the row of cells and dots, then
 * refreshes the price, the buttons and the pager for the browsed entry. When the pager settles,
 * the statistics are filled in, and after a swipe the new id is written to the model, which starts
 * the same refresh again. Two flags, internalPageChange and recoverScrollerOutOfRange, tell the
 * pager's own moves from the player's. Cells, dots and pager pages share one index, and the
 * refresh relies on the CanBuy flags that filling the cells has set.
 */
#include "game/screens/shop/ShopViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "sdk/inventory/Fendrel.h"

namespace ViewModels {
namespace {

using Enumerations::ShopItemCategory;
using Models::ItemData;
using Models::PlayerData;
using Models::ShopItemModel;

// These three are keys of the view's string table, not text to display. The level key's text is
// followed by a number.
constexpr const char* kSelectedKey = "Selected";
constexpr const char* kInCaseKey = "IN CASE";
constexpr const char* kLevelKey = "Level";
// The weapon whose statistics the others are compared with in ItemStatsData.
constexpr const char* kStartingWeaponId = "0";
constexpr const char* kTutorialLevelKey = "ShopTutorialOpenLevel";
constexpr int kTutorialLevelDefault = 7;

// The Show overloads accept an unset object, pointer or reference and then do nothing, so callers
// need not test each widget.
void Show(engine::SceneObject object, bool shown) {
  if (object) object.SetActive(shown);
}

template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

template <class Widget>
void Show(const engine::Ref<Widget>& widget, bool shown) {
  Show(widget.get(), shown);
}

template <class Widget>
void Interactable(const engine::Ref<Widget>& widget, bool state) {
  if (Widget* shown = widget.get()) shown->SetInteractable(state);
}

// A statistic's row is its text's parent.
void ShowRow(const engine::Ref<engine::ui::Text>& text, bool shown) {
  if (engine::ui::Text* row = text.get()) Show(row->transform().parent().sceneObject(), shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* shown = text.get()) shown->setText(value);
}

void SetValue(const engine::Ref<engine::ui::Slider>& slider, float value) {
  if (engine::ui::Slider* shown = slider.get()) shown->setValue(value);
}

// An entry without an item gives an empty id, the same as no entry at all.
std::string IdOf(const ShopItemModel* entry) {
  std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
  return item ? item->Id() : std::string();
}

// Either source is enough. Without an inventory manager the answer comes from Fendrel alone.
bool Owned(const std::string& id) {
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  return (inventory && inventory->CheckInventory(id)) || QuillmoorGames::FendrelModule::Fendrel::HasItem(id);
}

// The stability difference with at most two decimals, trailing zeros dropped ("0.5", "0").
std::string Decimal(float value) {
  // Worked through: 0.5 prints "0.50" and becomes "0.5"; 10 prints "10.00", is stripped to "10."
  // and then to "10". The point stops the stripping, so the zeros of the whole part survive.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string printed = text;
  printed.erase(printed.find_last_not_of('0') + 1);
  if (!printed.empty() && printed.back() == '.') printed.pop_back();
  // A tiny negative such as -0.001 prints "-0.00" and strips to "-0". It is folded into "0"
  // because Difference compares with exactly that text.
  return printed == "-0" ? "0" : printed;
}

// "+" and the difference, or one blank when there is none.
std::string Difference(const std::string& printed) { return printed == "0" ? " " : "+" + printed; }

bool IsWeaponOrArmor(const std::shared_ptr<ItemData>& item) {
  return std::dynamic_pointer_cast<Models::WeaponItem>(item) || std::dynamic_pointer_cast<Models::ArmorItem>(item);
}

Managers::StoreScene* Store() { return Managers::StoreScene::Instance(); }

void ShowGachaBox(bool shown) {
  if (Managers::StoreScene* store = Store()) store->GachaBoxSetActiveControl(shown);
}

void ShowOnThePlayer() {
  // Without a level there is no player model to dress.
  auto* levels = engine::FindFirstOfType<Managers::LevelManager>();
  // Each link may be missing: the manager, or its current level.
  if (LevelBehaviour* level = levels ? levels->CurrentLevel.get() : nullptr) level->InitializePlayer();
}

}  // namespace

void ShopViewModel::DeclareFields(engine::FieldList<ShopViewModel>& fields) {
  fields.Base<Base>()
      .Add("itemElementTemplate", &ShopViewModel::itemElementTemplate)
      .Add("indicatorTemplate", &ShopViewModel::indicatorTemplate)
      .Add("positiveFeedbackColor", &ShopViewModel::positiveFeedbackColor)
      .Add("negativeFeedbackColor", &ShopViewModel::negativeFeedbackColor)
      .Add("inGameMoneyTexture", &ShopViewModel::inGameMoneyTexture)
      .Add("playerCameras", &ShopViewModel::playerCameras)
      .Add("dummyModel", &ShopViewModel::dummyModel);
}

// Null without a view or without a canvas set in it, so callers test the result.
engine::ui::Canvas* ShopViewModel::FeatureCanvas() const { return View() ? View()->featureCanvas.get() : nullptr; }

engine::SceneObject ShopViewModel::ShopTutorialPanel() const {
  return View() ? View()->shopTutorialPanel : engine::SceneObject();
}

// The table is looked up at each call for the locale selected at that moment. A missing view,
// collection, table or string gives empty text, not an error.
std::string ShopViewModel::Localized(const char* key) const {
  Views::ShopView* view = View();
  auto collection = view ? view->m_StringTable.get() : nullptr;
  if (!collection) return {};
  auto table = collection->GetTable(engine::localization::Locales::selected());
  return table ? LocalizationManager::GetLocalizationString(*table, key).value_or("") : std::string();
}

// --- Binding ---

void ShopViewModel::Bind() {
  // The view must exist when this runs, since its widgets are read directly. Unbind, in contrast,
  // also copes with a view that is gone.
  Views::ShopView* view = View();
  Models::ShopModel& model = *Model;
  const bool tickets = PlayerData::RewardedTicketCount() > 0;
  Show(view->rewTicketUnlock, tickets);
  Show(view->rewTicketLockedItem, tickets);

  // Unbind must name the same four value and handler pairs. A subscription added here needs its
  // counterpart there.
  model.Locked.Subscribe(this, &ShopViewModel::OnLockStateChanged);
  model.SelectedPage.Subscribe(this, &ShopViewModel::OnSelectedPageSetOrUpdated);
  model.CurrentState.Subscribe(this, &ShopViewModel::OnShopCurrentStateChanged);
  model.CanWatchAds.Subscribe(this, &ShopViewModel::OnCanWatchAdsSetOrChanged);

  // Skips a widget that is not set and keeps the connection in bound_, so clearing that list in
  // Unbind releases the clicks together.
  const auto wire = [this](auto* widget, auto action) {
    if (widget) bound_.push_back(widget->onClick.AddListener(std::move(action)));
  };
  wire(view->gachaOpenButton.get(), [this] { Model->GachaOpen(); });
  wire(view->gachaOpenItemButton.get(), [this] { Model->GachaOpen(); });
  wire(view->lockedItemRewardButton.get(), [this] { Model->UnlockLockItemWithAd(); });
  wire(view->buyButton.get(), [this] { Model->BuyButton(); });
  wire(view->unlockRewardButton.get(), [this] { Model->UnlockItemWithAd(); });
  wire(view->topCloseButton.get(), [this] { Model->Close(); });
  wire(view->categorieTutoCloseButton.get(), [this] { CategorieTutoClose(); });
  wire(view->featureTutoCloseButton.get(), [this] { FeatureTutoClose(); });
  // The settle event is the one place where a swipe reaches the model, and it also reports the
  // page changes this class starts itself.
  if (auto* pager = view->scrollSnap.get()) {
    bound_.push_back(pager->selectionChangeEnd().Connect([this](int index) { OnSelectionChangeEnd(index); }));
  }
  // The signal belongs to the button class and not to one tab, so a single connection covers the
  // tabs and the category arrives as the argument.
  bound_.push_back(Views::ShopCategoryButton::TabSelected().Connect(
      [this](ShopItemCategory category) { OnCategorySelected(category); }));
  bound_.push_back(model.ItemUnlockedAndSelected().Connect([this] { OnItemUnlockedAndSelected(); }));

  // Puts the player image at its home position; Unbind does the same, so a closed shop leaves it
  // there too.
  if (view->storePlayerImage && view->storePlayerImagePos) {
    view->storePlayerImage.setLocalPosition(view->storePlayerImagePos.localPosition());
  }
  Show(view->storePlayerObject, true);

  const int tutorialLevel = Views::MapView::TutorialOpenLevelFireBase(kTutorialLevelKey, kTutorialLevelDefault);
  // Both conditions must hold. With a tutorial level of 7, a player who first opens the shop after
  // level 7 sees the panel, while one who already opened it after level 5 does not.
  const bool featureShown = !PlayerData::DidShopOpen() && PlayerData::LastPlayedLevel() == tutorialLevel;
  Show(view->featureTutorialPanel, featureShown);
  // Must come after the test above, which reads the same flag; set earlier, it would keep the
  // panel from showing.
  PlayerData::SetDidShopOpen(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (Views::MapView* map = ui ? ui->mapView() : nullptr) Show(map->shopTutorialPanel, false);
  Show(view->gachaButton, true);
  Show(view->missionOpenButton, true);
  Show(view->polygonOpenButton, true);
  Show(view->shopTutorialPanel, false);
  // With the feature panel up, the canvas keeps its own sorting until FeatureTutoClose switches it
  // off.
  if (!featureShown) {
    if (engine::ui::Canvas* canvas = FeatureCanvas()) canvas->setOverrideSorting(false);
  }
}

// Model subscriptions and connections are released before the view is tested, so they go even when
// the view is already gone.
void ShopViewModel::Unbind() {
  Models::ShopModel& model = *Model;
  model.Locked.Unsubscribe(this, &ShopViewModel::OnLockStateChanged);
  model.SelectedPage.Unsubscribe(this, &ShopViewModel::OnSelectedPageSetOrUpdated);
  model.CurrentState.Unsubscribe(this, &ShopViewModel::OnShopCurrentStateChanged);
  model.CanWatchAds.Unsubscribe(this, &ShopViewModel::OnCanWatchAdsSetOrChanged);
  bound_.clear();
  Views::ShopView* view = View();
  if (!view) return;
  if (view->storePlayerImage && view->storePlayerImagePos) {
    view->storePlayerImage.setLocalPosition(view->storePlayerImagePos.localPosition());
  }
  Show(view->storePlayerObject, false);
}

// The blocker follows Locked, whether it was raised by the model or by the out-of-range recovery
// in OnSelectionChangeEnd.
void ShopViewModel::OnLockStateChanged(bool, const bool& value) {
  if (Views::ShopView* view = View()) view->ToggleScreenBlocker(value);
}

void ShopViewModel::OnSelectedPageSetOrUpdated(bool, const ShopItemCategory& category) {
  Views::ShopView* view = View();
  // The tabs are set without notifying, because a tab's notification leads to OnCategorySelected,
  // which writes SelectedPage, the value being handled here.
  for (const auto* tab : {&view->gunCategoryButton, &view->armorCategoryButton, &view->gachaCategoryButton}) {
    if (Views::ShopCategoryButton* button = tab->get()) button->SetSelectedWithoutNotify(button->Page() == category);
  }
}

void ShopViewModel::OnShopCurrentStateChanged(bool init, const Models::ShopModel::ShopPageState& state) {
  // The refresh may replace the model's state; this copy keeps the list alive meanwhile.
  const Models::ShopModel::ShopPageState shown = state;
  // The cells come first: filling them sets CanBuy, which the second call reads, and the pager
  // needs a page for each index before it is told to move to one.
  UpdateItemList(false, shown.Items());
  UpdateSelectedItem(init, shown.selectedItemId);
}

// Decides only whether the two ad buttons react. Whether they are visible is decided in
// UpdateSelectedItem.
void ShopViewModel::OnCanWatchAdsSetOrChanged(bool, const bool& value) {
  Views::ShopView* view = View();
  Interactable(view->unlockRewardButton, value);
  Interactable(view->lockedItemRewardButton, value);
}

// The list is unchanged after a purchase or an unlock, so the browsed entry is refreshed without
// going through the cells again.
void ShopViewModel::OnItemUnlockedAndSelected() { UpdateSelectedItem(false, Model->CurrentState.Value().selectedItemId); }

// Only the model is written. The tabs change when the value comes back through
// OnSelectedPageSetOrUpdated.
void ShopViewModel::OnCategorySelected(ShopItemCategory category) { Model->SelectedPage.Value(category); }

// --- Cells ---

const Models::LockShopItemwAdsModel* ShopViewModel::LadderStep(const ShopItemModel& entry) {
  // Finds an item's step through an index from item id to step, kept separately for weapons and
  // armors. Items of another kind, and ids the ladder lacks, give null.
  Managers::ShopManager* shop = Managers::ShopManager::Instance();
  std::shared_ptr<ItemData> item = entry.item.get();
  if (!shop || !item) return nullptr;
  const bool weapon = std::dynamic_pointer_cast<Models::WeaponItem>(item) != nullptr;
  if (!weapon && !std::dynamic_pointer_cast<Models::ArmorItem>(item)) return nullptr;
  const std::vector<Models::LockShopItemwAdsModel>& ladder = weapon ? shop->weaponLockedItemList : shop->armorLockedItemList;
  LadderIndex& index = weapon ? weaponSteps_ : armorSteps_;
  const auto lookUp = [&]() -> const Models::LockShopItemwAdsModel* {
    const auto found = index.steps.find(item->Id());
    return found == index.steps.end() ? nullptr : found->second;
  };
  // The index holds pointers into the ladder's vector, so it is consulted only while the vector
  // has the same storage and size as when it was built. That check must come before the pointer is
  // followed.
  const Models::LockShopItemwAdsModel* step = index.ladder == ladder.data() && index.size == ladder.size() ? lookUp() : nullptr;
  // A ladder built again may reuse its storage: the step must still be this item's.
  if (step && step->itemId == item->Id()) return step;
  // Rebuilds the index for the ladder as it is now. If an id occurs twice, emplace keeps the first
  // step. A lookup that found nothing also comes through here and may still end in null.
  index.ladder = ladder.data();
  index.size = ladder.size();
  index.steps.clear();
  for (const Models::LockShopItemwAdsModel& candidate : ladder) index.steps.emplace(candidate.itemId, &candidate);
  return lookUp();
}

void ShopViewModel::FillCell(Views::ShopItemElement& cell, ShopItemModel* entry, int lastPlayedLevel) {
  std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
  if (!item) return;
  // Reaching the level is enough, and so is owning the item. With showLevelId 12, a last played
  // level of 11 leaves an item that is not owned locked, and 12 opens it.
  if (lastPlayedLevel >= entry->showLevelId || Owned(item->Id())) {
    cell.Set(entry);
    // The flag sits on the item itself, where UpdateSelectedItem and ItemStatsData read it later.
    // Nothing in this method clears it, so an item opened by other means stays open.
    item->CanBuy = true;
    return;
  }
  // A locked case pack leaves its cell as it was.
  if (IsWeaponOrArmor(item)) cell.SetLock(&dummyModel, LadderStep(*entry));
}

// Makes one cell and one dot and appends them at the same index in the pager and in both lists.
// The view must exist.
void ShopViewModel::AddCell(ShopItemModel* entry, int lastPlayedLevel, const engine::ObjectFile& cellCopy,
                            const engine::ObjectFile* dotCopy) {
  Views::ShopView* view = View();
  engine::SceneObject object = engine::Instantiate(cellCopy, view->elementsRoot);
  object.SetActive(true);
  auto* cell = object.FindComponent<Views::ShopItemElement>();
  if (auto* pager = view->scrollSnap.get()) pager->AddPage(object);
  // Appended even when the copy has no cell component, so that position i still stands for entry
  // i. Readers of the list test for null.
  elements.emplace_back(cell);
  if (cell) FillCell(*cell, entry, lastPlayedLevel);
  Views::PageIndicatorElement* dot = nullptr;
  if (dotCopy) {
    engine::SceneObject dotObject = engine::Instantiate(*dotCopy, view->indicatorRoot);
    dotObject.SetActive(true);
    dot = dotObject.FindComponent<Views::PageIndicatorElement>();
  }
  // A null dot takes its place as well, which keeps the dots in step with the cells when there is
  // no dot template.
  indicators.emplace_back(dot);
}

// Removes the page, cell and dot of one index. Later entries move down by one, so a caller
// removing several must go from the end.
void ShopViewModel::RemoveCell(int index) {
  Views::ShopView* view = View();
  // The pager lets go of the page before the cell's object is destroyed.
  if (auto* pager = view ? view->scrollSnap.get() : nullptr) pager->RemovePage(index);
  const auto at = static_cast<std::size_t>(index);
  if (Views::ShopItemElement* cell = elements[at].get()) engine::SceneObject::Destroy(cell->sceneObject());
  // The index is checked because there may be fewer dots than cells.
  if (at < indicators.size()) {
    if (Views::PageIndicatorElement* dot = indicators[at].get()) engine::SceneObject::Destroy(dot->sceneObject());
    indicators.erase(indicators.begin() + index);
  }
  elements.erase(elements.begin() + index);
}

void ShopViewModel::UpdateItemList(bool, const std::vector<ShopItemModel*>& itemEntries) {
  const int lastPlayedLevel = PlayerData::LastPlayedLevel();
  // Existing cells are refilled before any are made or removed. Going from 3 cells to 5 entries
  // refills 3 and makes 2; going from 5 to 3 refills 3 and removes 2.
  const std::size_t reused = std::min(itemEntries.size(), elements.size());
  for (std::size_t i = 0; i < reused; ++i) {
    if (Views::ShopItemElement* cell = elements[i].get()) {
      FillCell(*cell, itemEntries[i], lastPlayedLevel);
      Show(cell->sceneObject(), true);
    }
    if (i < indicators.size()) Show(indicators[i].get(), true);
  }
  // Worked out before cells are added, since the comparison would no longer hold afterwards.
  // Without a view or a cell template, only the existing cells are filled.
  const bool created = itemEntries.size() > elements.size() && View() && itemElementTemplate;
  if (created) {
    // One copy of each template, made into as many cells and dots as the page lacks.
    std::shared_ptr<engine::ObjectFile> cellCopy = engine::ObjectFile::Capture(itemElementTemplate->sceneObject());
    std::shared_ptr<engine::ObjectFile> dotCopy =
        indicatorTemplate ? engine::ObjectFile::Capture(indicatorTemplate->sceneObject()) : nullptr;
    // AddCell lengthens the list by one each turn, so i remains the index of the new cell. The
    // bound is the entry count and not the growing list.
    for (std::size_t i = elements.size(); cellCopy && i < itemEntries.size(); ++i) {
      AddCell(itemEntries[i], lastPlayedLevel, *cellCopy, dotCopy.get());
    }
  }
  // Counts down so that the remaining indices stay valid. With 5 cells and 3 entries it removes 4,
  // then 3, and stops; with no surplus it does not run.
  for (std::size_t i = elements.size(); i-- > itemEntries.size();) RemoveCell(static_cast<int>(i));
  if (!created) return;
  Views::ShopView* view = View();
  if (auto* pager = view ? view->scrollSnap.get() : nullptr) {
    // New children may have been added after the arrows, so these are put back at the two ends of
    // their parent's order.
    if (engine::ui::Button* previous = pager->previousButton.get()) previous->transform().SetAsFirstSibling();
    if (engine::ui::Button* next = pager->nextButton.get()) next->transform().SetAsLastSibling();
  }
}

// --- The browsed item ---

void ShopViewModel::UpdateSelectedItem(bool init, const std::string& itemId) {
  // Starts from a common set of visible buttons, then narrows it by ownership, item type and level
  // in that order. Later steps override earlier ones, so their order matters.
  Views::ShopView* view = View();
  Models::ShopModel& model = *Model;
  Managers::ShopManager* shop = Managers::ShopManager::Instance();
  if (!view || !shop) return;
  // Held by value: the entry list used below belongs to this state and must stay alive even if the
  // model's state is replaced meanwhile.
  const Models::ShopModel::ShopPageState state = model.CurrentState.Value();
  const bool canUnlock = model.CanUnlock();
  const bool owned = model.IsUnlocked();

  Interactable(view->buyButton, canUnlock);
  Show(view->gachaOpenItemButton, false);
  Show(view->buyButton, !owned);
  Show(view->unlockRewardButton, !owned);
  Show(view->lockedItemRewardButton, !owned);

  const ShopItemModel* entry = nullptr;
  const std::vector<ShopItemModel*>& items = state.Items();
  // Does not stop at the match, because the dots of the other entries have to be switched off too.
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::shared_ptr<ItemData> candidate = items[i] ? items[i]->item.get() : nullptr;
    const bool browsed = candidate && candidate->Id() == itemId;
    if (i < indicators.size()) {
      if (Views::PageIndicatorElement* dot = indicators[i].get()) dot->SetState(browsed);
    }
    if (!browsed) continue;
    entry = items[i];
    // Set before the pager moves, so that OnSelectionChangeEnd takes the settle for a move of ours
    // and not a swipe. On the initial call it is cleared instead, and a settle then takes the
    // swipe path.
    internalPageChange = !init;
    if (auto* pager = view->scrollSnap.get()) pager->ChangePage(static_cast<int>(i));
  }
  // The browsed id may not be on this page. The catalogue still supplies its price and state,
  // while the pager stays where it is.
  if (!entry) entry = shop->Find(itemId);
  std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
  if (!item) return;

  engine::ui::Text* price = view->moneyTextDisplay.get();
  const auto setPrice = [price](const std::string& text) {
    if (price) price->setText(text);
  };
  const auto coinIcon = [this, view] {
    if (auto* icon = view->moneyImageDisplay.get()) icon->setSprite(inGameMoneyTexture.path());
  };
  const bool gachaPage = model.SelectedPage.Value() == ShopItemCategory::GachaItem;

  if (owned) {
    Show(view->moneyImageDisplay, false);
    if (price) price->setColor(positiveFeedbackColor);
    // On the case page an owned entry keeps its buy button and coin icon, and a coin pack shows
    // its cost. On the other pages the price gives way to the "Selected" text.
    if (gachaPage) {
      coinIcon();
      if (item->itemType == ItemData::Type::gachaItemCoin) setPrice(std::to_string(entry->cost));
      Show(view->buyButton, true);
      Show(view->moneyImageDisplay, true);
      Show(view->unlockRewardButton, false);
      Show(view->lockedItemRewardButton, false);
    } else {
      setPrice(Localized(kSelectedKey));
    }
    // An owned item is shown by setting the player model up again. The return then skips the
    // price, ad and level rules, which concern entries that are not owned.
    ShowOnThePlayer();
    return;
  }

  Show(view->moneyImageDisplay, true);
  Interactable(view->buyButton, canUnlock);
  // Outside the case page such an item has no price of its own: the button to the case screen
  // replaces the buy button, and the "IN CASE" text replaces the cost.
  if (item->itemType == ItemData::Type::gachaItem) {
    if (gachaPage) {
      coinIcon();
      Show(view->moneyImageDisplay, false);
      Show(view->unlockRewardButton, false);
      Show(view->lockedItemRewardButton, false);
      Show(view->gachaOpenItemButton, false);
    } else {
      Show(view->gachaOpenItemButton, true);
      Show(view->buyButton, false);
      Show(view->moneyImageDisplay, false);
      Show(view->unlockRewardButton, false);
      Show(view->lockedItemRewardButton, false);
      setPrice(Localized(kInCaseKey));
    }
  }
  switch (item->itemType) {
    // No price text is set for this type, and neither the coin icon nor the ad buttons are shown.
    case ItemData::Type::purchaseItem:
      Show(view->moneyImageDisplay, false);
      Show(view->unlockRewardButton, false);
      Show(view->lockedItemRewardButton, false);
      break;
    case ItemData::Type::adItem:
    case ItemData::Type::awardItem:
    case ItemData::Type::specialAwardItem:
      coinIcon();
      // These types show a coin cost and may also offer the ad button, which appears only once
      // CanBuy is set, normally by FillCell.
      Show(view->unlockRewardButton, item->CanBuy);
      Show(view->lockedItemRewardButton, false);
      setPrice(std::to_string(entry->cost));
      break;
    // Already handled by the block before the switch.
    case ItemData::Type::gachaItem:
      break;
    case ItemData::Type::gameItem:
    case ItemData::Type::gachaItemCoin:
    case ItemData::Type::subscriptionItem:
      coinIcon();
      Show(view->unlockRewardButton, false);
      Show(view->lockedItemRewardButton, false);
      setPrice(std::to_string(entry->cost));
      break;
  }
  // The colour tells whether the entry can be bought right now, using the answer taken at the top.
  if (price) price->setColor(canUnlock ? positiveFeedbackColor : negativeFeedbackColor);

  // The level rule comes last because it overrides the buttons chosen by type. With showLevelId 12
  // and a last played level of 9, the ad unlock is hidden, and a weapon or armor offers the ladder
  // button only if its step is the unlockable one.
  if (PlayerData::LastPlayedLevel() >= entry->showLevelId) return;
  Show(view->unlockRewardButton, false);
  if (IsWeaponOrArmor(item)) {
    const Models::LockShopItemwAdsModel* step = LadderStep(*entry);
    if (step && step->isUnlockable) Show(view->lockedItemRewardButton, true);
  } else {
    Show(view->lockedItemRewardButton, false);
  }
}

void ShopViewModel::ItemStatsData(ShopItemModel* shopEntry) {
  // Fills the panel beside the pager for the entry it has settled on: the level text for a locked
  // entry, otherwise the case box, the weapon statistics or the armor name.
  Views::ShopView* view = View();
  std::shared_ptr<ItemData> item = shopEntry ? shopEntry->item.get() : nullptr;
  if (!view || !item) return;
  // A locked entry shows its level where the price would be, for example the "Level" text followed
  // by 12, and hides the statistic rows and the case box.
  if (!item->CanBuy) {
    if (engine::ui::Text* level = view->unlockLevelDisplay.get()) {
      Show(level, true);
      level->setColor(negativeFeedbackColor);
      level->setText(Localized(kLevelKey) + " " + std::to_string(shopEntry->showLevelId));
    }
    Show(view->moneyTextDisplay, false);
    Show(view->moneyImageDisplay, false);
    for (const auto* row : {&view->gunStability, &view->gunDamage, &view->gunAmmo, &view->itemName, &view->armorName}) {
      ShowRow(*row, false);
    }
    ShowGachaBox(false);
    return;
  }
  // This changes the catalogue's own entry. An open item then passes later level tests for any
  // last played level of 0 or more, including one opened through ads before its level was reached.
  shopEntry->showLevelId = 0;
  Show(view->moneyTextDisplay, true);
  Show(view->unlockLevelDisplay, false);
  // The case page is told by the selected tab and not by the item's type. ClosedFeaturesPanel
  // shows the case box and hides the rows, so no statistics are filled.
  if (Model->SelectedPage.Value() == ShopItemCategory::GachaItem) {
    ClosedFeaturesPanel();
    for (const auto* row : {&view->gunStability, &view->gunDamage, &view->gunAmmo, &view->itemName}) ShowRow(*row, false);
    return;
  }
  if (auto weapon = std::dynamic_pointer_cast<Models::WeaponItem>(item)) {
    ShowRow(view->armorName, false);
    for (const auto* row : {&view->gunStability, &view->gunDamage, &view->gunAmmo, &view->itemName}) ShowRow(*row, true);
    SetText(view->itemName, weapon->Title());
    ShowGachaBox(false);
    // The texts show differences from the starting weapon, while the bars below take the weapon's
    // own values. A damage of 25 against 10 reads "+15", a stability of 1.25 against 0.5 reads
    // "+0.75", and equal values leave a blank.
    Managers::ShopManager* shop = Managers::ShopManager::Instance();
    const ShopItemModel* start = shop ? shop->Find(kStartingWeaponId) : nullptr;
    auto reference = start ? std::dynamic_pointer_cast<Models::WeaponItem>(start->item.get()) : nullptr;
    // Without the starting weapon there is nothing to compare with.
    SetText(view->gunStability,
            reference ? Difference(Decimal(std::abs(reference->gunStability - weapon->gunStability))) : std::string());
    SetText(view->gunDamage,
            reference ? Difference(std::to_string(std::abs(reference->gunDamege - weapon->gunDamege))) : std::string());
    SetText(view->gunAmmo,
            reference ? Difference(std::to_string(std::abs(reference->gunAmmo - weapon->gunAmmo))) : std::string());
    SetValue(view->gunAmmoValue, static_cast<float>(weapon->gunAmmo));
    SetValue(view->damageValue, static_cast<float>(weapon->gunDamege));
    SetValue(view->gunStabilityValue, weapon->gunStability);
    SetText(view->scopeValue, "x" + std::to_string(weapon->zoomValue));
    // Browsing a weapon that is not owned must not touch the player's record, so the three
    // statistics are stored for an owned one only.
    if (Owned(weapon->Id())) {
      PlayerData::SetGunStability(weapon->gunStability);
      PlayerData::SetGunDamage(weapon->gunDamege);
      PlayerData::SetGunAmmo(weapon->gunAmmo);
    }
    return;
  }
  // An armor has only its name to show, so the weapon rows are hidden.
  if (std::dynamic_pointer_cast<Models::ArmorItem>(item)) {
    ShowRow(view->armorName, true);
    SetText(view->armorName, item->Title());
    for (const auto* row : {&view->gunStability, &view->gunDamage, &view->gunAmmo, &view->itemName}) ShowRow(*row, false);
    ShowGachaBox(false);
  }
}

// The case box belongs to the store scene and not to the view, so it is shown even when there is
// no view whose rows could be hidden.
void ShopViewModel::ClosedFeaturesPanel() {
  ShowGachaBox(true);
  Views::ShopView* view = View();
  if (!view) return;
  for (const auto* row : {&view->gunStability, &view->gunDamage, &view->gunAmmo, &view->itemName, &view->armorName}) {
    ShowRow(*row, false);
  }
}

// Handles both kinds of settle. A move started by this class only refreshes the panel, while a
// swipe also changes the browsed entry in the model and is clamped when it ends outside the list.
void ShopViewModel::OnSelectionChangeEnd(int selectedPageIndex) {
  Models::ShopModel& model = *Model;
  const Models::ShopModel::ShopPageState state = model.CurrentState.Value();
  const std::vector<ShopItemModel*>& items = state.Items();
  if (internalPageChange) {
    // Cleared at once, so the flag covers a single settle and the next swipe counts as the
    // player's.
    internalPageChange = false;
    // The clamp after an out-of-range swipe is a page change of ours: it ends the block.
    if (recoverScrollerOutOfRange) {
      recoverScrollerOutOfRange = false;
      model.Locked.Value(false);
    }
    // The reported index is checked against the current list, which may be empty or shorter than
    // the page the pager stopped at.
    if (selectedPageIndex < 0 || static_cast<std::size_t>(selectedPageIndex) >= items.size()) return;
    ShopItemModel* entry = items[static_cast<std::size_t>(selectedPageIndex)];
    std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
    if (Managers::StoreScene* store = Store(); store && item) store->ConsumableControl(item->CanBuy);
    // The model is not written on this path: whoever moved the pager has already set the browsed
    // id.
    ItemStatsData(entry);
    return;
  }
  // A swipe that settles while the recovery flag is still up lifts the block first, so the screen
  // cannot stay blocked if the clamp's own settle was not the one reported.
  if (recoverScrollerOutOfRange) {
    model.Locked.Value(false);
    recoverScrollerOutOfRange = false;
  }
  if (items.empty()) return;
  int index = selectedPageIndex;
  const int count = static_cast<int>(items.size());
  // With 5 entries, an index of 5 is brought back to 4 and an index of -1 to 0. The empty list was
  // ruled out above, so count - 1 is a valid index.
  if (index >= count || index < 0) {
    // Blocks the screen while the pager travels back. The flag beside it makes the next settle
    // release the block.
    model.Locked.Value(true);
    recoverScrollerOutOfRange = true;
    index = index < 0 ? 0 : count - 1;
    // When this write causes a refresh, UpdateSelectedItem sets internalPageChange and moves the
    // pager, and the test below then finds nothing left to do.
    model.CurrentState.Value({state.items, IdOf(items[static_cast<std::size_t>(index)])});
    // The pager must come back from outside the list even when the clamped entry was the one
    // browsed already; its settle then ends the block.
    if (!internalPageChange) {
      // Same order as in UpdateSelectedItem: the flag goes up before the pager moves, so its
      // settle is recognised.
      internalPageChange = true;
      if (auto* pager = View() ? View()->scrollSnap.get() : nullptr) pager->ChangePage(index);
    }
  }
  ShopItemModel* entry = items[static_cast<std::size_t>(index)];
  // Runs before the state is written, so a level requirement it sets to 0 already counts when the
  // write leads to UpdateSelectedItem.
  ItemStatsData(entry);
  model.CurrentState.Value({state.items, IdOf(entry)});
}

// --- Tutorial ---

void ShopViewModel::FeatureTutoClose() {
  // Moves the tutorial from its first panel to the category panel and ends the canvas sorting that
  // Bind left in place for the first one.
  Views::ShopView* view = View();
  Show(view->featureTutorialPanel, false);
  Show(view->categorieTutorialPanel, true);
  if (engine::ui::Canvas* canvas = FeatureCanvas()) canvas->setOverrideSorting(false);
}

// Closes the panel that FeatureTutoClose opened.
void ShopViewModel::CategorieTutoClose() { Show(View()->categorieTutorialPanel, false); }

// --- Levels ---

void ShopViewModel::ItemVisionOnLevel(LevelBehaviour* currentLevel) {
  // Sets the top bar's vision button and text from the level's vision mode, then applies the
  // vision through VisionActive.
  if (!currentLevel) return;
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<TopBarViewModel>() : nullptr;
  // Logged and not fatal: the label helper does nothing without a top bar, and the vision is still
  // applied.
  if (!topBar) engine::Log::Error({}, "[ShopViewModel] TopBarViewModel is not in the screen registry");
  const auto label = [topBar](bool shown, const char* text) {
    if (!topBar) return;
    topBar->Model->VisionButtonState.Value(shown);
    if (text) topBar->Model->VisionText.Value(text);
  };
  switch (currentLevel->levelVision) {
    case Models::Visions::Default:
    case Models::Visions::NightDefaultMode:
      // The button is hidden, so its text is left as it was.
      label(false, nullptr);
      break;
    case Models::Visions::TrijiconThermal:
      label(true, "THERMAL VISION ACTIVE");
      break;
    case Models::Visions::VulcanMGNight:
      label(true, "NIGHT VISION ACTIVE");
      break;
    default:
      // A mode not listed above leaves the button as it is and skips VisionActive as well.
      return;
  }
  VisionActive({});
}

}  // namespace ViewModels
