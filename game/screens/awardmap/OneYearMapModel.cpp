/*
 * Collects the catalogue entries the award map can show and carries out the claims made on it.
 * ButtonClick decides whether a press may claim and picks the path by the button's tag; both paths
 * end in Grant, at once or after a rewarded ad. Grant unlocks the item, updates the button,
 * selects the item and opens the shop, announcing the unlock and the selection through signals
 * shared outside the model.
 */
#include "game/screens/awardmap/OneYearMapModel.h"

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/awardmap/OneYearMapViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/engine/EngineLocal.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

using Enumerations::ShopItemCategory;
using QuillmoorGames::TolvaneModule::Tolvane;

struct AwardEvents {
  engine::Signal<void(const std::string&)> unlocked;
  engine::Signal<void(ShopItemCategory, const std::string&)> selected;
};

constexpr const char* kCatalogueKeysName = "ShopManager.shopEntries.keys";

bool Owned(const std::string& itemId) {
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  return inventory && inventory->CheckInventory(itemId);
}

// The two overloads let one template read lists that hold entries by value and lists that hold
// pointers.
[[maybe_unused]] ShopItemModel* EntryOf(ShopItemModel& entry) { return &entry; }
[[maybe_unused]] ShopItemModel* EntryOf(ShopItemModel* entry) { return entry; }

// The catalogue's weapon, armor and gacha entries that have an item, in that order.
template <class List>
void AppendWithItem(std::vector<ShopItemModel*>& entries, List& list) {
  for (auto& listed : list) {
    ShopItemModel* entry = EntryOf(listed);
    // For a list holding entries by value this pointer leads into the list itself, so its elements
    // must stay in place while the state is used.
    if (entry && entry->item.get()) entries.push_back(entry);
  }
}

}  // namespace

OneYearMapModel::OneYearMapModel() {
  UIModule* module = UIModule::Instance();
  // May stay null; ButtonClick and Close then do nothing.
  viewModel = module ? module->Get<ViewModels::OneYearMapViewModel>() : nullptr;
  OneYearPageState state;
  if (Managers::ShopManager* shop = Managers::ShopManager::Instance()) {
    AppendWithItem(state.Bundles, shop->weaponItemList);
    AppendWithItem(state.Bundles, shop->armorItemList);
    AppendWithItem(state.Bundles, shop->gachaItemList);
  }
  state.awardId = kCatalogueKeysName;
  CurrentState.Value(std::move(state));
}

engine::Sink<void(const std::string&)> OneYearMapModel::ItemUnlocked() {
  return engine::EngineLocal<AwardEvents>::Get().unlocked;
}

engine::Sink<void(ShopItemCategory, const std::string&)> OneYearMapModel::ItemSelected() {
  return engine::EngineLocal<AwardEvents>::Get().selected;
}

void OneYearMapModel::ButtonClick(engine::ui::Button* button) {
  ViewModels::OneYearMapViewModel* screen = viewModel.get();
  if (!button || !screen) return;
  if (Views::OneYearMapView* view = screen->View()) view->currentButton = button;
  const std::string itemId = button->sceneObject().name();
  // A cell claims only from its milestone on; a button without a cell as far as it can be pressed.
  const auto* cell = button->sceneObject().FindComponent<Views::AwardCell>();
  // The cell's running index is what the screen tests: a cell with count 3 asks
  // ButtonInteractable(3), whatever its button's own state.
  const bool reached = cell ? screen->ButtonInteractable(cell->count) : button->interactable();
  Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
  // An item already held is not claimed again, so a repeated press costs no ticket and starts no
  // ad.
  if (reached && inventory && inventory->GetQuantity(itemId) <= 0) {
    if (button->sceneObject().CompareTag(kAwardTag)) {
      BuyAwardButton(button);
    } else if (button->sceneObject().CompareTag(kSpecialAwardTag)) {
      BuySpecialAwardButton(button);
    }
  }
  // Runs after the claim: a grant made at once has normally disabled the button, which turns
  // yellow, while one still waiting for its ad stays green.
  Views::Tint(button, button->interactable() ? Views::AwardCell::kClaimable : Views::AwardCell::kLocked);
}

// Grants without any cost. Milestone and ownership are checked in ButtonClick, not here.
void OneYearMapModel::BuyAwardButton(engine::ui::Button* button) {
  if (!button) return;
  Grant(button, button->sceneObject().name(), ShopItemCategory::SniperGun);
}

void OneYearMapModel::BuySpecialAwardButton(engine::ui::Button* button) {
  if (!button) return;
  const std::string itemId = button->sceneObject().name();
  if (PlayerData::RewardedTicketCount() > 0) {
    // One ticket replaces the ad: with 3 left, 2 remain and the grant follows at once. With 0 the
    // ad path below is taken.
    PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
    Grant(button, itemId, ShopItemCategory::Armor);
    return;
  }
  ViewModels::OneYearMapViewModel* screen = viewModel.get();
  Managers::GameManager* game = Managers::GameManager::Instance();
  if (!screen || !game) return;
  // The ad may end after the map has gone: the grant then finds the screen gone and does nothing.
  game->ShowRewardedVideo(
      screen->lifetime().Guard([screen, button = engine::Ref<engine::ui::Button>(button), itemId] {
        // Reaches the model through the screen because the guard follows the screen's lifetime,
        // not this object's.
        screen->Model->Grant(button, itemId, ShopItemCategory::Armor);
      }),
      {}, kSpecialAwardPlacement);
  // Connects once; later ad requests reuse the connection until StopListeningForLoadedVideos drops
  // it.
  if (!videoLoaded_.connected()) {
    videoLoaded_ = Tolvane::RewardedVideo().Loaded().Connect([this] { AdControls_RewardedVideoLoaded(); });
  }
}

// The button is held as a Ref because it may be gone when an ad ends. The item is then still
// unlocked, selected and announced, and only the button's update is skipped.
void OneYearMapModel::Grant(engine::Ref<engine::ui::Button> button, const std::string& itemId,
                            ShopItemCategory category) {
  if (Managers::ShopManager* shop = Managers::ShopManager::Instance()) shop->UnlockItem(itemId);
  engine::EngineLocal<AwardEvents>::Get().unlocked.Emit(itemId);
  if (engine::ui::Button* pressed = button.get()) {
    // Must follow UnlockItem: the button is disabled only if the inventory now reports the item.
    pressed->setInteractable(!Owned(itemId));
    Views::Tint(pressed, pressed->interactable() ? Views::AwardCell::kClaimable : Views::AwardCell::kLocked);
    Views::AwardCell* cell = nullptr;
    if (category == ShopItemCategory::SniperGun) {
      cell = pressed->sceneObject().FindComponent<Views::AwardItemEvent>();
    } else {
      cell = pressed->sceneObject().FindComponent<Views::SpecialAwardItemEvent>();
    }
    if (cell) cell->ShowOwned(true);
  }
  Category = category;
  // Selects before the signal and the popup, so listeners and the shop find the new selection in
  // place.
  if (Managers::ShopManager* shop = Managers::ShopManager::Instance()) shop->SetSelected(category, itemId);
  engine::EngineLocal<AwardEvents>::Get().selected.Emit(category, itemId);
  if (Managers::UIManager* ui = Managers::UIManager::Instance()) ui->ShowShopPopup({});
}

void OneYearMapModel::AdControls_RewardedVideoLoaded() {}

// Leaves an empty connection, so the next ad request connects anew.
void OneYearMapModel::StopListeningForLoadedVideos() { videoLoaded_ = {}; }

void OneYearMapModel::Close() {
  if (ViewModels::OneYearMapViewModel* screen = viewModel.get()) screen->Close({});
}

}  // namespace Models
