/*
 * Runs the shop screen's state: the page shown, the item browsed and what buying or watching ads
 * does to them. A change of SelectedPage builds a new CurrentState, and a change of CurrentState
 * equips an owned item or previews one open for buying on the player model. Purchases and ad
 * unlocks go through ShopManager and then redraw through RefreshScreen. The ad paths set Locked
 * while they run and release it when the ad is counted or given up. Initialize connects the ad
 * signals, and Close ends the session and puts the equipped items back on.
 */
#include "game/screens/shop/ShopModel.h"

#include <algorithm>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/screens/shop/StoreScene.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

using Enumerations::ShopItemCategory;
using Managers::ShopManager;
using QuillmoorGames::TolvaneModule::Tolvane;

// Items returns a reference, so a state without a list needs a vector that outlives the call.
const std::vector<ShopItemModel*> kNoItems;

ViewModels::ShopViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::ShopViewModel>() : nullptr;
}

Views::ShopView* View() {
  ViewModels::ShopViewModel* screen = Screen();
  return screen ? screen->View() : nullptr;
}

void ShowMoney(bool shown) {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  if (topBar && topBar->Model) topBar->Model->ShowMoney.Value(shown);
}

Managers::StoreScene* Store() { return Managers::StoreScene::Instance(); }

void ShowGachaBox(bool shown) {
  if (Managers::StoreScene* store = Store()) store->GachaBoxSetActiveControl(shown);
}

// The page's entries as the shop lists them.
std::shared_ptr<const std::vector<ShopItemModel*>> PageItems(ShopItemCategory page, ShopManager* shop) {
  // Gives an empty list rather than a null pointer, so callers can read the result without a test.
  if (!shop) return std::make_shared<const std::vector<ShopItemModel*>>();
  return std::make_shared<const std::vector<ShopItemModel*>>(
      shop->Search([page](const ShopItemModel& entry) { return entry.category == page; }));
}

// Gives an empty id when the entry or its item is missing.
std::string IdOf(const ShopItemModel* entry) {
  std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
  return item ? item->Id() : std::string();
}

// The first material of `skin`'s renderer, shared with every renderer that uses it.
void PutMainTexture(engine::SceneObject skin, const engine::AssetRef<engine::render::Texture>& texture) {
  auto* renderer = skin ? skin.FindComponent<engine::render::Renderer>() : nullptr;
  // Writes to the renderer's first material slot, so a renderer with no slots or an empty first
  // one is left alone.
  if (!renderer || renderer->sharedMaterials().empty() || !renderer->sharedMaterials()[0]) return;
  renderer->sharedMaterials()[0]->SetTexture(engine::render::Material::kMainTexture, texture.get());
}

// The scene's level manager, none made when there is none.
LevelBehaviour* CurrentLevel() {
  auto* levels = engine::FindFirstOfType<Managers::LevelManager>();
  return levels ? levels->CurrentLevel.get() : nullptr;
}

template <class Widget>
void Show(Widget* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

const std::vector<ShopItemModel*>& ShopModel::ShopPageState::Items() const { return items ? *items : kNoItems; }

ShopModel::ShopModel() {
  // The screens may be built before the catalogue's object is there: none is made here.
  ShopManager* shop = engine::FindFirstOfType<ShopManager>();
  // Set before the handlers are subscribed, so this first state does not reach
  // OnCurrentPageSetOrChanged as a change and the constructor itself equips or previews nothing.
  CurrentState.Value({PageItems(ShopItemCategory::SniperGun, shop),
                      IdOf(shop ? shop->GetSelectedItem(ShopItemCategory::SniperGun) : nullptr)});
  SelectedPage.Subscribe(this, &ShopModel::OnSelectedPageSetOrUpdated);
  CurrentState.Subscribe(this, &ShopModel::OnCurrentPageSetOrChanged);
}

ShopModel::~ShopModel() {
  SelectedPage.Unsubscribe(this, &ShopModel::OnSelectedPageSetOrUpdated);
  CurrentState.Unsubscribe(this, &ShopModel::OnCurrentPageSetOrChanged);
}

bool ShopModel::IsUnlocked() const {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->IsUnlocked(CurrentState.Value().selectedItemId);
}

bool ShopModel::CanUnlock() const {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->CanCoverCost(CurrentState.Value().selectedItemId);
}

ShopItemModel* ShopModel::BrowsedEntry() const {
  const std::string& id = CurrentState.Value().selectedItemId;
  // Searches the list of the current page, not the whole catalogue, and gives null when the
  // browsed id is not on it.
  for (ShopItemModel* entry : CurrentState.Value().Items()) {
    if (entry && IdOf(entry) == id) return entry;
  }
  return nullptr;
}

// --- Opening and closing ---

void ShopModel::Initialize() {
  statusChanged_ = Tolvane::RewardedVideo().LoadedStatusChanged().Connect(
      lifetime_.Guard([this] { OnRewardedVideoStatusChanged(); }));
  SubscribeLoaded();
  if (Views::ShopView* view = View()) {
    // Both ad buttons start out not interactable, whatever state an earlier opening left them in.
    if (auto* button = view->unlockRewardButton.get()) button->SetInteractable(false);
    if (auto* button = view->lockedItemRewardButton.get()) button->SetInteractable(false);
  }
}

void ShopModel::Dispose() {
  statusChanged_.Disconnect();
  if (!loaded_.empty()) loaded_.pop_back();
}

void ShopModel::SubscribeLoaded() {
  // The number lets the callback find and remove its own subscription, so each one serves a single
  // load. Several can be held at once, because WatchOrSpendTicket adds another after asking for an
  // ad.
  const std::uint64_t id = ++nextLoaded_;
  loaded_.emplace_back(id, Tolvane::RewardedVideo().Loaded().Connect(lifetime_.Guard([this, id] {
    std::erase_if(loaded_, [id](const auto& subscription) { return subscription.first == id; });
    AdControls_RewardedVideoLoaded();
  })));
}

void ShopModel::OnRewardedVideoStatusChanged() { CanWatchAds.Value(Tolvane::RewardedVideo().IsLoaded()); }

void ShopModel::AdControls_RewardedVideoLoaded() {
  if (Views::ShopView* view = View()) {
    // An item the player owns has nothing left to unlock, so its ad buttons are hidden when a
    // video arrives.
    const bool offered = !IsUnlocked();
    Show(view->unlockRewardButton.get(), offered);
    Show(view->lockedItemRewardButton.get(), offered);
  }
  if (ViewModels::ShopViewModel* screen = Screen()) screen->UpdateSelectedItem(true, CurrentState.Value().selectedItemId);
}

void ShopModel::Close() {
  // Without a level there is no player model to put the equipped items back on.
  if (LevelBehaviour* level = CurrentLevel()) level->InitializePlayer();
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->crossHair && ui->crossHair.activeSelf()) {
    if (ZoomControl* zoom = ZoomControl::Instance()) zoom->ZoomTransformControl();
  }
  ViewModels::ShopViewModel* screen = Screen();
  if (screen) {
    for (const auto& camera : screen->playerCameras) {
      if (auto* shown = camera.get()) shown->sceneObject().SetActive(true);
    }
    if (engine::SceneObject hint = screen->ShopTutorialPanel()) hint.SetActive(false);
  }
  // Comes before the return for a missing screen, so the ad subscriptions are let go in that case
  // too.
  Dispose();
  if (!screen) return;
  screen->Close([] {
    ShowMoney(false);
    // The screen is looked up again when the callback runs, so it relies on no pointer taken
    // before the closing.
    ViewModels::ShopViewModel* closed = Screen();
    if (!closed || !closed->Model) return;
    // Moved out and cleared before it is called, so it runs once, and an action that sets a new
    // customCloseAction does not have it wiped afterwards.
    std::function<void()> action = std::move(closed->Model->customCloseAction);
    closed->Model->customCloseAction = nullptr;
    if (action) action();
  });
}

void ShopModel::GachaOpen() {
  UIModule* module = UIModule::Instance();
  // The counts are refreshed before the popup is opened over them.
  if (auto* gacha = module ? module->Get<ViewModels::GachaViewModel>() : nullptr) gacha->refreshCountsOnScene();
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (!ui) return;
  // This callback leads back to the shop: it shows the money again and opens the shop screen.
  ui->GachaPopupOpen([] {
    ShowMoney(true);
    if (ViewModels::ShopViewModel* screen = Screen()) screen->Open({});
  });
}

// --- Page and browse changes ---

void ShopModel::OnSelectedPageSetOrUpdated(bool init, const ShopItemCategory& value) {
  if (init) return;
  ShopManager* shop = ShopManager::Instance();
  auto items = PageItems(value, shop);
  const ShopItemModel* shown = shop ? shop->GetSelectedItem(SelectedPage.Value()) : nullptr;
  // Falls back to the first entry of the page when there is no selected one. An empty page leaves
  // the browsed id empty.
  if (!shown && !items->empty()) shown = items->front();
  // This assignment hands control to OnCurrentPageSetOrChanged, which equips or previews the
  // chosen item.
  CurrentState.Value({std::move(items), IdOf(shown)});
}

void ShopModel::OnCurrentPageSetOrChanged(bool init, const ShopPageState& value) {
  if (init) return;
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  const std::string& id = value.selectedItemId;
  const ShopItemCategory page = SelectedPage.Value();
  // Browsing to an owned item equips it at once, with no separate confirmation. The rest of the
  // method deals with items not owned and stores no selection.
  if (shop->IsUnlocked(id)) {
    shop->SetSelected(page, id);
    Views::ShopView* view = View();
    if (view && view->storePlayerObject && view->storePlayerObject.activeSelf()) {
      // Switched off first for every page and then on again for the gacha page, so the box ends up
      // shown there and hidden elsewhere.
      ShowGachaBox(false);
      if (page == ShopItemCategory::GachaItem) ShowGachaBox(true);
    }
    return;
  }
  std::shared_ptr<ItemData> preview = shop->GetSelectedPreview(id);
  // An item still closed by its level has CanBuy false and is not previewed on the player.
  if (!preview || !preview->CanBuy) return;
  switch (page) {
    case ShopItemCategory::GachaItem:
      ShowGachaBox(true);
      if (Managers::StoreScene* store = Store()) store->GachaStoreCountChange();
      break;
    case ShopItemCategory::Armor:
      ShowGachaBox(false);
      if (auto armor = std::dynamic_pointer_cast<ArmorItem>(preview); armor && CurrentLevel()) {
        // Changes the look on the model only; the player record keeps the equipped armor, which
        // Close puts back.
        PutMainTexture(CurrentLevel()->playerArmorSkin, armor->texture);
      }
      break;
    case ShopItemCategory::SniperGun:
      ShowGachaBox(false);
      if (auto weapon = std::dynamic_pointer_cast<WeaponItem>(preview); weapon && CurrentLevel()) {
        PutMainTexture(CurrentLevel()->playerWeaponSkin, weapon->texture);
      }
      break;
  }
}

// --- Buying ---

void ShopModel::BuyButton() {
  ShopItemModel* entry = BrowsedEntry();
  std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
  // These two types are not bought with coins from this button, so they stop before
  // ShopManager::BuyItem.
  if (!item || item->itemType == ItemData::Type::gachaItem || item->itemType == ItemData::Type::purchaseItem) return;
  UnlockItem(nullptr);
}

void ShopModel::UnlockItem(const std::string*) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  // Copied, because selecting and redrawing below can replace the page state, and a reference into
  // it would then dangle.
  const std::string id = CurrentState.Value().selectedItemId;
  const auto [bought, entry] = shop->BuyItem(id);
  engine::Log::Info({}, "sattın alım istek");
  if (!bought || !entry) return;
  engine::Log::Info({}, "sattın alım başarı");
  // For an ordinary item BuyItem has already made the grant through ShopManager::UnlockItem, hence
  // an add that depends on the item being absent.
  if (auto* inventory = Managers::InventoryManager::Instance()) inventory->AddItemIfNotExist(id, 1);
  // Uses the entry's own category, so the right slot is equipped whatever page is open.
  shop->SetSelected(entry->category, id);
  itemUnlockedAndSelected_.Emit();
  RefreshScreen();
}

void ShopModel::RefreshScreen() {
  ViewModels::ShopViewModel* screen = Screen();
  // With no screen there is nothing to redraw; the purchase or ad count made before stays as it
  // is.
  if (!screen) return;
  // The page state may be replaced by the refresh itself; keep the list alive for the walk.
  const ShopPageState state = CurrentState.Value();
  screen->UpdateItemList(true, state.Items());
  screen->UpdateSelectedItem(true, state.selectedItemId);
}

void ShopModel::UnlockGachaCoin(const std::string& item) {
  ShopManager* shop = ShopManager::Instance();
  const ShopItemModel* entry = shop ? shop->Find(item) : nullptr;
  if (auto pack = entry ? std::dynamic_pointer_cast<GachaItem>(entry->item.get()) : nullptr) {
    // A Case pack raises the box count and any other type the key count: with 2 boxes and a pack
    // of 3 the player has 5. No coins are taken here, since ShopManager::BuyItem charges before it
    // calls this.
    if (pack->gachaItemType == GachaItemType::Case) {
      PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() + pack->count);
    } else {
      PlayerData::SetKeyCount(PlayerData::KeyCount() + pack->count);
    }
  }
  if (Views::ShopView* view = View()) Show(view->buyButton.get(), false);
  if (Managers::StoreScene* store = Store()) store->GachaStoreCountChange();
}

void ShopModel::UnlockGacha(const std::string& item) {
  engine::Log::Info({}, "unlockGacha : " + item);
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  // BuyItem neither charges nor grants for a gachaItem, so the contents are added below. Pass ids
  // of that type: for a gachaItemCoin pack BuyItem adds the contents itself, and they would be
  // counted twice.
  const auto [bought, entry] = shop->BuyItem(item);
  auto pack = bought && entry ? std::dynamic_pointer_cast<GachaItem>(entry->item.get()) : nullptr;
  if (!pack) return;
  if (pack->gachaItemType == GachaItemType::Case) {
    PlayerData::SetRareBoxCount(PlayerData::RareBoxCount() + pack->count);
  } else {
    PlayerData::SetKeyCount(PlayerData::KeyCount() + pack->count);
  }
  Views::ShopView* view = View();
  // The counters are redrawn while the shop is showing; the stored counts are updated either way.
  if (view && view->IsActive()) {
    if (Managers::StoreScene* store = Store()) store->GachaStoreCountChange();
  }
}

// --- Rewarded ads ---

void ShopModel::WatchOrSpendTicket(const char* placement, bool lockedItemBadge, std::function<void()> counted) {
  // Without a ticket an ad is shown and `counted` is handed on as its callback. With a ticket,
  // `counted` runs before this method returns, so callers must have set Locked beforehand.
  if (PlayerData::RewardedTicketCount() <= 0) {
    // The way out when no ad is counted: it releases the lock the caller set. Without a game
    // manager it runs at once, or the screen would stay locked.
    auto unlock = lifetime_.Guard([this] { Locked.Value(false); });
    if (Managers::GameManager* game = Managers::GameManager::Instance()) {
      game->ShowRewardedVideo(lifetime_.Guard(std::move(counted)), unlock, placement);
    } else {
      unlock();
    }
    // Listens for the next video, so the ad buttons are refreshed when one has loaded.
    SubscribeLoaded();
    return;
  }
  const int left = PlayerData::RewardedTicketCount() - 1;
  // The ticket is spent before the ad is counted, so the redraw in `counted` sees the new number.
  // From 2 tickets 1 is left and the badge stays; from 1 none is left and it is hidden.
  PlayerData::SetRewardedTicketCount(left);
  if (Views::ShopView* view = View()) {
    engine::SceneObject badge = lockedItemBadge ? view->rewTicketLockedItem : view->rewTicketUnlock;
    if (badge) badge.SetActive(left > 0);
  }
  counted();
}

void ShopModel::UnlockItemWithAd() {
  Locked.Value(true);
  WatchOrSpendTicket("ShopBuyItemWithRewardShow", false, [this] {
    ShopItemModel* entry = BrowsedEntry();
    std::shared_ptr<ItemData> item = entry ? entry->item.get() : nullptr;
    if (item) {
      // Stops at the needed number. With rewardValue 3 the first two ads raise the count to 1 and
      // 2 and just redraw; the third reaches 3 and unlocks and equips the item.
      if (entry->rewardAdCount < item->rewardValue) ++entry->rewardAdCount;
      if (entry->rewardAdCount >= item->rewardValue) {
        ShopManager* shop = ShopManager::Instance();
        // Tested so that an item already owned is not granted a second time; it is still equipped
        // below.
        if (shop && !shop->IsUnlocked(item->Id())) shop->UnlockItem(item->Id());
        if (shop) shop->SetSelected(SelectedPage.Value(), item->Id());
        itemUnlockedAndSelected_.Emit();
      }
    }
    // Outside the item test, so the lock is released even when the browsed entry is gone.
    Locked.Value(false);
    RefreshScreen();
  });
}

void ShopModel::UnlockLockItemWithAd() {
  Locked.Value(true);
  // Unlike UnlockItemWithAd, this opens a level-locked item for buying and does not grant it.
  WatchOrSpendTicket("ShopUnlockItemWithRewardShow", true, [this] {
    ShopManager* shop = ShopManager::Instance();
    ShopItemModel* entry = BrowsedEntry();
    if (shop && entry) {
      switch (entry->category) {
        case ShopItemCategory::Armor:
          UnlockItemAfterWatch(*entry, shop->armorLockedItemList);
          break;
        case ShopItemCategory::SniperGun:
          UnlockItemAfterWatch(*entry, shop->weaponLockedItemList);
          break;
        // Gacha entries have no ladder, so there is no step to count.
        case ShopItemCategory::GachaItem:
          break;
      }
    }
    RefreshScreen();
    Locked.Value(false);
  });
}

void ShopModel::UnlockItemAfterWatch(ShopItemModel& selectedItem, std::vector<LockShopItemwAdsModel>& itemList) {
  const std::string id = IdOf(&selectedItem);
  const auto step = std::find_if(itemList.begin(), itemList.end(),
                                 [&id](const LockShopItemwAdsModel& candidate) { return candidate.itemId == id; });
  if (step == itemList.end()) {
    engine::Log::Warning({}, "[ShopModel] " + id + " has no step on its unlock ladder; the ad is not counted");
    return;
  }
  if (step->currentAdCount < step->unlockAdCount) ++step->currentAdCount;
  // A step that needs 2 ads returns here after the first, with the count kept at 1, and goes on
  // after the second.
  if (step->currentAdCount < step->unlockAdCount) return;
  if (selectedItem.category == ShopItemCategory::Armor) {
    // The stored count is what AddLockedItemAtInit compares with a step's position, so raising it
    // from 0 to 1 makes position 1 the unlockable one at the next start.
    PlayerData::SetArmorUnlockedCount(PlayerData::ArmorUnlockedCount() + 1);
  } else {
    PlayerData::SetWeaponUnlockedCount(PlayerData::WeaponUnlockedCount() + 1);
  }
  // Level 0 makes the entry open in the shop, and CanBuy below lets CanCoverCost accept it; the
  // player still has to buy it.
  selectedItem.showLevelId = 0;
  if (std::shared_ptr<ItemData> item = selectedItem.item.get()) item->CanBuy = true;
  NextlockedItem(&*step, itemList);
}

void ShopModel::NextlockedItem(LockShopItemwAdsModel* lockitem, std::vector<LockShopItemwAdsModel>& itemList) {
  if (!lockitem) return;
  // The finished step gives up its turn before the next one gets it, which keeps one step at a
  // time unlockable.
  lockitem->isUnlockable = false;
  lockitem->isUnlocked = true;
  const auto at = std::find_if(itemList.begin(), itemList.end(),
                               [lockitem](const LockShopItemwAdsModel& step) { return step.itemId == lockitem->itemId; });
  // After the last step there is none to open, and the ladder is complete.
  if (at == itemList.end() || std::next(at) == itemList.end()) return;
  std::next(at)->isUnlockable = true;
  // Each further step costs one ad more than the one before: after a first step of 1 ad the next
  // needs 2, and the one after it 3.
  std::next(at)->unlockAdCount = at->unlockAdCount + 1;
}

}  // namespace Models
