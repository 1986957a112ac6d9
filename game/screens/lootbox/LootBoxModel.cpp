/*
 * Drives the loot box screen from opening to the next level. LootBox fills the screen's model and
 * opens it; ClaimWithAd pays the reward by ticket or video and ends in Continue, which also serves
 * as the way out without a claim. lootboxValid spans that visit and gates the claim. Callbacks
 * that run later look the model up again through Model() instead of holding a pointer, so they do
 * nothing when the screen is gone.
 */
#include "game/screens/lootbox/LootBoxModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

using QuillmoorGames::TolvaneModule::Tolvane;

constexpr float kContinueFadeSeconds = 1;

bool NearlyOne(float value) {
  // For a fill from 0 to 1 the tolerance is 1e-6, so 5 of 5 levels counts as full and 4 of 5 (0.8)
  // does not.
  const float tolerance = std::max(1e-6f * std::max(std::abs(value), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
  return std::abs(1.0f - value) < tolerance;
}

ViewModels::LootBoxViewModel* Screen() {
  UIModule* module = UIModule::Instance();
  return module ? module->Get<ViewModels::LootBoxViewModel>() : nullptr;
}

LootBoxModel* Model() {
  ViewModels::LootBoxViewModel* screen = Screen();
  return screen ? screen->Model.get() : nullptr;
}

void ShowMoney(bool shown) {
  UIModule* module = UIModule::Instance();
  auto* topBar = module ? module->Get<ViewModels::TopBarViewModel>() : nullptr;
  if (topBar && topBar->Model) topBar->Model->ShowMoney.Value(shown);
}

// The screen again when the shop or gacha screen over it closes.
void Reopen() {
  ShowMoney(true);
  // Opened with an empty callback and without refilling the model, so the box and lootboxValid
  // carry over from before.
  if (ViewModels::LootBoxViewModel* screen = Screen()) screen->Open({});
}

}  // namespace

void LootBoxModel::LootBox(float progressPrevious, float progressNow, std::shared_ptr<LootBoxData> lootBox) {
  if (!lootBox) return;
  ViewModels::LootBoxViewModel* screen = Screen();
  if (!screen || !screen->Model) return;
  LootBoxModel& model = *screen->Model;
  model.lootboxValid = true;
  ShowMoney(true);
  model.Locked.Value(false);
  model.RewardId.Value(lootBox->adRewardId);
  // The bar begins at the old fill and gets the new one from the callback passed to Open, so the
  // player sees it grow.
  model.FillPercentage.Value(progressPrevious);
  model.ShowAdContainer.Value(NearlyOne(progressNow));
  model.CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded());
  auto* inventory = Managers::InventoryManager::Instance();
  model.rewardIsAlreadyUnlocked = inventory && inventory->CheckInventory(lootBox->adRewardId);
  // Has to follow the reads of adRewardId above, because the move leaves lootBox empty.
  model.rewardedLootBox = std::move(lootBox);
  screen->Open([progressNow] {
    if (LootBoxModel* shown = Model()) shown->FillPercentage.Value(progressNow);
  });
}

void LootBoxModel::ClaimWithAd() {
  if (!lootboxValid) return;
  Locked.Value(true);
  if (PlayerData::RewardedTicketCount() <= 0) {
    Managers::GameManager* game = Managers::GameManager::Instance();
    // Shared by the missing game manager and the failed video, so the player can try again or
    // leave. A successful claim stays locked until the next LootBox call.
    const auto unlock = [] {
      if (LootBoxModel* model = Model()) model->Locked.Value(false);
    };
    if (!game) {
      unlock();
      return;
    }
    game->ShowRewardedVideo(
        [] {
          LootBoxModel* model = Model();
          // The screen may have been left while the video ran; Continue has then cleared
          // lootboxValid, and the reward is not paid.
          if (!model || !model->lootboxValid) return;
          if (model->rewardedLootBox) model->rewardedLootBox->CollectWithAd();
          model->Continue();
        },
        unlock, "LootBoxRewardShow");
    return;
  }
  // The ticket is spent before the reward is collected, and the badge below is hidden when the
  // count reaches 0, so 1 ticket becomes 0 and the badge goes.
  PlayerData::SetRewardedTicketCount(PlayerData::RewardedTicketCount() - 1);
  ViewModels::LootBoxViewModel* screen = Screen();
  if (auto* badge = screen && screen->View() ? screen->View()->RewTicket() : nullptr) {
    badge->sceneObject().SetActive(PlayerData::RewardedTicketCount() > 0);
  }
  if (rewardedLootBox) rewardedLootBox->CollectWithAd();
  Continue();
}

void LootBoxModel::Continue() {
  // Cleared before the fade starts, so a claim pressed during the fade, or a video ending in it,
  // finds the box already left.
  lootboxValid = false;
  ShowMoney(false);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (!ui) return;
  ui->FadeIn({},
             [] {
               // The old level is disposed of and the screen closed before the transition, so
               // neither is still there when the next level is set up.
               if (Managers::LevelManager* levels = Managers::LevelManager::Instance()) levels->DisposeLevel();
               if (ViewModels::LootBoxViewModel* screen = Screen()) screen->CloseImmediate();
               if (Managers::GameManager* game = Managers::GameManager::Instance()) game->TransitionToNextLevel();
             },
             kContinueFadeSeconds);
}

void LootBoxModel::OpenShop() {
  // Asked again here because a video may have loaded or run out since the screen was filled, and
  // Reopen does not refresh it.
  CanWatchAd.Value(Tolvane::RewardedVideo().IsLoaded());
  if (Managers::UIManager* ui = Managers::UIManager::Instance()) ui->ShowShopPopup(&Reopen);
}

void LootBoxModel::OpenGacha() {
  UIModule* module = UIModule::Instance();
  // The counts are refreshed before the popup opens over this screen; a missing view model skips
  // the refresh but not the popup.
  if (auto* gacha = module ? module->Get<ViewModels::GachaViewModel>() : nullptr) gacha->refreshCountsOnScene();
  if (Managers::UIManager* ui = Managers::UIManager::Instance()) ui->GachaPopupOpen(&Reopen);
}

}  // namespace Models
