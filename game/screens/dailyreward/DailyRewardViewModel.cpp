/*
 * Paints the day cells, pays the day's reward and runs the panel's pulses. Bind connects the
 * buttons and starts the take button's pulse; AdjustDailyRewards reads the model's played day and
 * starts the pulse of that day's image; TakeRewardButtonClick pays and closes. All three depend on
 * PlayerData's taken mark, which the model clears for a new day and the take click sets. The
 * pulses have no end of their own, so StopOwnTweens kills them once the reward is taken.
 */
#include "game/screens/dailyreward/DailyRewardViewModel.h"

#include <string>

#include "game/foundation/InventoryManager.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/topbar/TopBarViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace ViewModels {
namespace {

using Models::PlayerData;

constexpr engine::Color kPast{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kPulseFrom{0.75f, 0.75f, 0.75f, 1};
constexpr float kPulseScale = 0.85f;
constexpr float kPulseSeconds = 0.5f;

void Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (engine::ui::Image* mark = image.get()) mark->sceneObject().SetActive(shown);
}

void Tint(Models::DailyRewardItemModel& cell, engine::Color color) {
  if (engine::ui::Image* image = cell.CellImage()) image->setColor(color);
}

// A loop count of -1 repeats without end, and Yoyo plays every second pass backwards, so one full
// pulse lasts two durations: 1 s at kPulseSeconds. Unscaled time keeps it moving while the game is
// paused.
engine::tween::Tween Endless(engine::tween::Tween tween) {
  return tween.SetEase(engine::tween::Ease::InOutSine).SetLoops(-1, engine::tween::LoopType::Yoyo).SetUnscaledTime(true);
}

}  // namespace

void DailyRewardViewModel::Bind() {
  Views::DailyRewardView* view = View();
  if (!view) return;
  closeClicked_ = Screens::Wire(view->closeButton.get(), [this] { Model->Close(); });
  takeClicked_ = Screens::Wire(view->takeRewardButton.get(), [this] { TakeRewardButtonClick(Model->GetTodaysReward()); });
  OnCanWatchAdInitializedOrChanged(false, !PlayerData::IsTodayRewardTaken());
}

void DailyRewardViewModel::Unbind() {
  closeClicked_.Disconnect();
  takeClicked_.Disconnect();
}

void DailyRewardViewModel::AdjustDailyRewards() {
  Views::DailyRewardView* view = View();
  if (!view || !Model) return;
  engine::ui::Button* take = view->takeRewardButton.get();
  const int day = Model->_playedDay;
  // No day of the cycle applies, so the cells are left as they are.
  if (day <= 0) {
    if (take) take->setInteractable(false);
    return;
  }
  if (take) take->setInteractable(true);
  for (int index = 0; index < int(view->dailyRewardItemsDataList.size()); ++index) {
    Models::DailyRewardItemModel* cell = view->dailyRewardItemsDataList[index].get();
    if (!cell) continue;
    // Indexes count from 0 and days from 1: on day 3, cells 0 and 1 turn grey, cell 2 is today's,
    // and the later ones are white without a mark.
    if (index < day - 1) {
      Tint(*cell, kPast);
    } else {
      Tint(*cell, engine::Color::white());
      Show(cell->okImage, false);
    }
    if (index == day - 1) {
      if (PlayerData::IsTodayRewardTaken()) {
        if (take) take->setInteractable(false);
        Show(cell->okImage, true);
        Tint(*cell, kPast);
        // Also ends the take button's pulse if Bind started one earlier.
        StopOwnTweens();
      } else if (index < int(view->dailyRewardImages.size())) {
        if (engine::ui::Image* image = view->dailyRewardImages[index].get()) {
          Endless(engine::tween::Scale(image->sceneObject().transform(), kPulseScale, kPulseSeconds));
        }
      }
    }
    std::shared_ptr<Models::DailyRewardItemData> data = cell->dailyRewardItemData.get();
    if (!data) continue;
    engine::ui::Text* info = cell->infoText.get();
    // An item takes precedence over coins; the coin amount, 50 as "+50", is written only when
    // there is no item.
    if (std::shared_ptr<Models::ItemData> item = data->rewardedItem.get()) {
      engine::ui::Image* thumbnail = cell->thumbail.get();
      if (thumbnail && item->thumbnail) thumbnail->setSprite(item->thumbnail.path());
      if (info) info->setText(item->Title());
    } else if (info) {
      info->setText("+" + std::to_string(data->coinReward));
    }
  }
}

void DailyRewardViewModel::TakeRewardButtonClick(Models::DailyRewardItemModel* item) {
  Views::DailyRewardView* view = View();
  // The stored mark stops a second payment; a repeated click falls through to the close at the
  // end.
  if (item && !PlayerData::IsTodayRewardTaken()) {
    Tint(*item, kPast);
    if (engine::ui::Button* take = view ? view->takeRewardButton.get() : nullptr) take->setInteractable(false);
    StopOwnTweens();
    std::shared_ptr<Models::DailyRewardItemData> data = item->dailyRewardItemData.get();
    std::shared_ptr<Models::ItemData> reward = data ? data->rewardedItem.get() : nullptr;
    if (reward) {
      Show(item->okImage, true);
      Managers::InventoryManager* inventory = Managers::InventoryManager::Instance();
      Managers::ShopManager* shop = Managers::ShopManager::Instance();
      if (inventory && shop && inventory->GetQuantity(reward->Id()) == 0) shop->UnlockItem(reward->Id());
    } else if (data && data->coinReward > 0) {
      PlayerData::SetCoin(PlayerData::Coin() + data->coinReward);
      UIModule* module = UIModule::Instance();
      if (auto* topBar = module ? module->Get<TopBarViewModel>() : nullptr) {
        // Read back from the stored total, so it must follow SetCoin: 120 coins plus a reward of
        // 50 shows 170.
        topBar->Model->Money.Value(PlayerData::Coin());
        topBar->Model->ShowMoney.Value(true);
      }
    }
    PlayerData::SetIsTodayRewardTaken(true);
    Show(item->okImage, true);
  }
  Model->Close();
}

void DailyRewardViewModel::OnCanWatchAdInitializedOrChanged(bool, bool value) {
  if (!value) return;
  Views::DailyRewardView* view = View();
  engine::ui::Button* take = view ? view->takeRewardButton.get() : nullptr;
  if (!take) return;
  engine::ui::Graphic* graphic = take->targetGraphic();
  const engine::Transform button = take->sceneObject().transform();
  // The transform stands for both pulses, since they are started together below. The old ones are
  // killed first so that two endless tweens do not drive the same button.
  if (engine::tween::IsTweening(button)) {
    if (graphic) {
      graphic->setColor(engine::Color::white());
      engine::tween::Kill(graphic);
    }
    engine::tween::Kill(button);
  }
  if (graphic) {
    graphic->setColor(kPulseFrom);
    Endless(engine::tween::Color(graphic, engine::Color::white(), kPulseSeconds));
  }
  Endless(engine::tween::Scale(button, kPulseScale, kPulseSeconds));
}

// Tweens are killed by the target they were started on: the transform for a day image, the graphic
// and the transform for the take button. A pulse added on another target needs its own kill here.
void DailyRewardViewModel::StopOwnTweens() {
  Views::DailyRewardView* view = View();
  if (!view) return;
  for (const engine::Ref<engine::ui::Image>& image : view->dailyRewardImages) {
    if (engine::ui::Image* shown = image.get()) engine::tween::Kill(shown->sceneObject().transform());
  }
  if (engine::ui::Button* take = view->takeRewardButton.get()) {
    if (engine::ui::Graphic* graphic = take->targetGraphic()) engine::tween::Kill(graphic);
    engine::tween::Kill(take->sceneObject().transform());
  }
}

}  // namespace ViewModels
