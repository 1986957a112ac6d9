#include "game/screens/lootbox/LootBoxModel.h"

#include <algorithm>
#include <cmath>

#include "game/foundation/InventoryManager.h"
#include "game/screens/lootbox/LootBoxViewModel.h"
#include "game/ui/UIModule.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"

namespace Models {
namespace {

bool NearlyOne(float value) {
  constexpr float kRelativeTolerance = 1e-5f;
  return std::abs(value - 1.0f) <= kRelativeTolerance * std::max(1.0f, std::abs(value));
}

}  // namespace

void LootBoxModel::LootBox(float progressPrevious, float progressNow, std::shared_ptr<LootBoxData> lootBox) {
  if (!lootBox) return;
  UIModule* module = UIModule::Instance();
  auto* screen = module ? module->Get<ViewModels::LootBoxViewModel>() : nullptr;
  if (!screen || !screen->Model) return;
  LootBoxModel& model = *screen->Model;
  auto* inventory = Managers::InventoryManager::Instance();
  model.rewardIsAlreadyUnlocked = inventory && inventory->CheckInventory(lootBox->adRewardId);
  model.RewardId.Value(lootBox->adRewardId);
  model.FillPercentage.Value(progressPrevious);
  model.ShowAdContainer.Value(NearlyOne(progressNow));
  model.CanWatchAd.Value(QuillmoorGames::TolvaneModule::Tolvane::RewardedVideo().IsLoaded());
  model.Locked.Value(false);
  model.rewardedLootBox = std::move(lootBox);
  model.lootboxValid = true;
  screen->Open({});
}

}  // namespace Models
