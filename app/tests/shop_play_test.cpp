// A scripted visit to the shop in the whole game: the shipped scenes, the shipped catalogue and the
// ads stand-in's rewarded videos, on frames of real time. The shop opens from the hub map's shop
// button, a swipe browses the next weapon, coins buy one, rewarded videos unlock an ad item, and
// closing puts the equipped weapon back on the player model.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "game/foundation/PlayerData.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/async/Task.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/RewardedVideoAd.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/testing/FreshState.h"

namespace {

using Enumerations::ShopItemCategory;
using Models::ItemData;
using Models::PlayerData;
using QuillmoorGames::DataUsageConsent::DataUsageConsentManager;
using QuillmoorGames::DataUsageConsent::UserResponse;
using QuillmoorGames::TolvaneModule::Tolvane;

constexpr double kFrame = 1.0 / 60;

class ShopPlayTest : public ::testing::Test {
 protected:
  ShopPlayTest() {
    dataDir_ = std::filesystem::temp_directory_path() / ("sniper-shop-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    app::HostOptions options;
    options.dataDir = dataDir_.string();
    host_ = std::make_unique<app::GameHost>(options);
  }
  ~ShopPlayTest() override {
    host_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  void RunSeconds(double seconds) {
    for (double at = 0; at < seconds; at += kFrame) {
      host_->RunFrame(kFrame);
      engine::Tasks::WaitForWorkers();
      vendor::WaitForCallbacks();
    }
  }
  // Runs until `done` holds, for at most `seconds`.
  template <class Condition>
  bool RunUntil(Condition done, double seconds) {
    for (double at = 0; at < seconds && !done(); at += kFrame) RunSeconds(kFrame);
    return done();
  }

  static std::shared_ptr<engine::render::Texture> SkinTexture(engine::SceneObject skin) {
    auto* renderer = skin ? skin.FindComponent<engine::render::Renderer>() : nullptr;
    if (!renderer || renderer->sharedMaterials().empty() || !renderer->sharedMaterials()[0]) return nullptr;
    return renderer->sharedMaterials()[0]->GetTexture(engine::render::Material::kMainTexture);
  }

  QuillmoorGames::Toskel::testing::FreshState fresh_;
  engine::LogCapture log_;
  std::filesystem::path dataDir_;
  std::unique_ptr<app::GameHost> host_;
};

TEST_F(ShopPlayTest, AVisitSwipesBuysWithCoinsUnlocksWithRewardedVideosAndRestoresTheSkins) {
  engine::StoredPreferences::Current().SetInt(DataUsageConsentManager::UserConsentKey, int(UserResponse::Yes));
  host_->Start();
  Managers::LevelManager* levels = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        levels = engine::FindFirstOfType<Managers::LevelManager>();
        return levels && levels->CurrentLevel && Tolvane::RewardedVideo().IsLoaded();
      },
      30))
      << "the first level and a rewarded video";
  LevelBehaviour* level = levels->CurrentLevel.get();
  // A level without a player model gets one: a weapon skin under the level.
  if (!level->playerWeaponSkin || !level->playerWeaponSkin.FindComponent<engine::render::Renderer>()) {
    engine::SceneObject skin = engine::SceneObject::Create("WeaponSkin");
    skin.transform().SetParent(level->transform());
    skin.AddComponent<engine::render::PlainRenderer>()->setSharedMaterials({std::make_shared<engine::render::Material>()});
    level->playerWeaponSkin = skin;
  }

  // The shipped items carry no pictures: each weapon gets a texture of its own, so the player
  // model shows which one it wears.
  Managers::ShopManager* shop = Managers::ShopManager::Instance();
  for (Models::ShopItemModel* entry : shop->weaponItemList) {
    if (auto weapon = std::dynamic_pointer_cast<Models::WeaponItem>(entry->item.get())) {
      weapon->texture = engine::AssetRef<engine::render::Texture>(std::make_shared<engine::render::Texture>(1, 1));
    }
  }
  level->InitializePlayer();
  const std::string equipped = PlayerData::SelectedGun();
  const auto textureOf = [&](const std::string& id) {
    return std::dynamic_pointer_cast<Models::WeaponItem>(shop->Find(id)->item.get())->texture.get();
  };
  ASSERT_EQ(SkinTexture(level->playerWeaponSkin), textureOf(equipped));

  // A player some levels on, with coins saved: weapons of levels 3 and 6 are open.
  PlayerData::SetLastPlayedLevel(6);
  PlayerData::SetCoin(5000);
  // The hub map between levels (today's daily reward already seen); its shop button opens the shop.
  PlayerData::SetIsDailyRewardShowed(true);
  Managers::UIManager* ui = Managers::UIManager::Instance();
  ui->ShowMap([] {});
  Views::MapView* map = ui->mapView();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(RunUntil([map] { return map->shopButton && map->shopButton->sceneObject().activeInHierarchy(); }, 10))
      << "the shop button comes back once the path to the next level is drawn";
  EXPECT_TRUE(map->shopButton->Click()) << "the button takes the tap";
  RunSeconds(1);
  auto* screen = UIModule::Instance()->Get<ViewModels::ShopViewModel>();
  ASSERT_TRUE(screen->View()->IsOpened()) << "active " << screen->View()->IsActive() << " busy " << screen->View()->IsOpeningOrClosing()
                                          << " popups " << ui->activePopups.size() << " current " << (ui->currentViewModel ? typeid(*ui->currentViewModel.get()).name() : "none");
  Models::ShopModel& model = *screen->Model;
  ASSERT_EQ(model.SelectedPage.Value(), ShopItemCategory::SniperGun);
  const auto& items = model.CurrentState.Value().Items();
  // Open weapons the player does not own: one sold for coins, one unlocked with videos.
  std::string forCoins, forAds;
  for (Models::ShopItemModel* entry : items) {
    std::shared_ptr<ItemData> item = entry->item.get();
    if (!item->CanBuy || shop->IsUnlocked(item->Id())) continue;
    const bool coinsOrAds = item->itemType == ItemData::Type::gameItem || item->itemType == ItemData::Type::adItem;
    if (forCoins.empty() && coinsOrAds && entry->cost <= PlayerData::Coin()) {
      forCoins = item->Id();
    } else if (forAds.empty() && item->itemType == ItemData::Type::adItem && item->rewardValue > 0) {
      forAds = item->Id();
    }
  }
  ASSERT_FALSE(forCoins.empty()) << "the catalogue sells an open weapon for coins";
  ASSERT_FALSE(forAds.empty()) << "and has an open ad weapon";

  // A swipe to the next page browses that weapon: an open one goes onto the player model.
  engine::ui::PagedScrollView& pager = *screen->View()->scrollSnap;
  const int from = pager.CurrentPage();
  // A finger's move of most of one page: the cells lie on one another, so a page is the pager's width.
  auto* rect = pager.sceneObject().FindComponent<engine::ui::RectTransform>();
  const float page = rect && rect->rect().width > 1e-4f ? rect->rect().width : 1.0f;
  pager.BeginDrag();
  pager.Drag({-0.8f * page, 0});
  pager.EndDrag();
  RunSeconds(0.5);
  ASSERT_EQ(pager.CurrentPage(), from + 1);
  const std::string swiped = model.CurrentState.Value().selectedItemId;
  EXPECT_EQ(swiped, items[static_cast<std::size_t>(from + 1)]->item.get()->Id());
  if (!shop->IsUnlocked(swiped) && shop->Find(swiped)->item.get()->CanBuy) {
    EXPECT_EQ(SkinTexture(level->playerWeaponSkin), textureOf(swiped));
  }

  // Coins buy the weapon: owned and equipped.
  const int coins = PlayerData::Coin();
  model.CurrentState.Value({model.CurrentState.Value().items, forCoins});
  RunSeconds(0.5);
  ASSERT_TRUE(screen->View()->buyButton->interactableState());
  screen->View()->buyButton->OnPointerClick({});
  RunSeconds(0.5);
  EXPECT_TRUE(shop->IsUnlocked(forCoins));
  EXPECT_EQ(PlayerData::SelectedGun(), forCoins);
  EXPECT_EQ(PlayerData::Coin(), coins - shop->Find(forCoins)->cost);

  // Rewarded videos unlock the ad weapon, one watched video at a time.
  PlayerData::SetRewardedTicketCount(0);
  model.CurrentState.Value({model.CurrentState.Value().items, forAds});
  RunSeconds(0.5);
  const int needed = shop->Find(forAds)->item.get()->rewardValue;
  for (int watched = 1; watched <= needed; ++watched) {
    SCOPED_TRACE(watched);
    ASSERT_TRUE(RunUntil([] { return Tolvane::RewardedVideo().IsLoaded(); }, 20)) << "the next video loads";
    RunSeconds(0.1);
    ASSERT_TRUE(screen->View()->unlockRewardButton->interactableState());
    ASSERT_TRUE(screen->View()->unlockRewardButton->sceneObject().activeInHierarchy());
    screen->View()->unlockRewardButton->OnPointerClick({});
    EXPECT_TRUE(model.Locked.Value());
    ASSERT_TRUE(RunUntil([&] { return !model.Locked.Value(); }, 20)) << "the video ends";
    EXPECT_EQ(shop->Find(forAds)->rewardAdCount, watched);
  }
  EXPECT_TRUE(shop->IsUnlocked(forAds));
  EXPECT_EQ(PlayerData::SelectedGun(), forAds);

  // Browsing an open weapon previews it; closing puts the equipped one back on.
  std::string preview;
  for (Models::ShopItemModel* entry : items) {
    if (entry->item.get()->CanBuy && !shop->IsUnlocked(entry->item.get()->Id())) preview = entry->item.get()->Id();
  }
  if (!preview.empty()) {
    model.CurrentState.Value({model.CurrentState.Value().items, preview});
    RunSeconds(0.5);
    EXPECT_EQ(SkinTexture(level->playerWeaponSkin), textureOf(preview));
  }
  screen->View()->topCloseButton->Click();
  RunSeconds(1);
  EXPECT_FALSE(screen->View()->IsActive());
  EXPECT_EQ(SkinTexture(level->playerWeaponSkin), textureOf(forAds)) << "the equipped weapon again";
}

}  // namespace
