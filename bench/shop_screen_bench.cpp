// The shop screen's figures over a generated catalogue of 300 weapons, 3 armors and 2 coin packs,
// on the shipped screen file: the opening from UIManager::ShowShopPopup to the bound screen (the
// first one makes 300 cells and dots: budget 5 ms; later ones reuse them: 1 ms), the tab changes
// (trimming the cells to the armor page and reusing them for the packs: 1 ms; back to the weapons,
// which makes the cells again, is shown beside them) and a swipe's settle (the browse change, the
// preview on the player model, the statistics and the refresh of every cell: 0.2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/shop/ShopManager.h"
#include "game/screens/shop/ShopViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonUtility.h"
#include "platform/engine/ObjectFile.h"
#include "platform/render/Texture.h"

namespace {

using Enumerations::ShopItemCategory;

engine::ApplicationSettings Application() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

template <class Item>
Models::ShopItemModel Entry(std::string id, ShopItemCategory category, int showLevelId) {
  auto item = std::make_shared<Item>();
  engine::JsonUtility::FromJsonOverwrite(R"({"id":")" + id + R"(","title":"Item )" + id + R"("})", *item);
  item->itemType = Models::ItemData::Type::gameItem;
  Models::ShopItemModel entry;
  entry.item = engine::AssetRef<Models::ItemData>(std::shared_ptr<Models::ItemData>(item));
  entry.category = category;
  entry.cost = 100;
  entry.showLevelId = showLevelId;
  return entry;
}

// The engine, the catalogue, the screen manager and the top bar; the shop screen is made apart.
class ShopBench {
 public:
  ShopBench() : engine_(Application()) {
    bench_support::RegisterGameTypes();
    Models::PlayerData::SetLastPlayedLevel(150);
    Models::PlayerData::SetDidShopOpen(true);
    shop_ = engine::SceneObject::Create("Shop").AddComponent<Managers::ShopManager>();
    shop_->defaultWeaponId = "0";
    shop_->defaultArmorId = "100";
    shop_->defaultGachaId = "1Case";
    for (int i = 0; i < 300; ++i) {
      auto entry = Entry<Models::WeaponItem>(std::to_string(i), ShopItemCategory::SniperGun, i % 200);
      std::dynamic_pointer_cast<Models::WeaponItem>(entry.item.get())->texture =
          engine::AssetRef<engine::render::Texture>(std::make_shared<engine::render::Texture>(1, 1));
      shop_->shopEntries[std::to_string(i)] = entry;
    }
    for (const char* armor : {"A100", "A101", "A102"}) {
      shop_->shopEntries[armor] = Entry<Models::ArmorItem>(armor, ShopItemCategory::Armor, 0);
    }
    shop_->defaultArmorId = "A100";
    for (const char* pack : {"1Case", "5Key"}) {
      shop_->shopEntries[pack] = Entry<Models::GachaItem>(pack, ShopItemCategory::GachaItem, 0);
    }
    shop_->Initialize();
    engine::SceneObject root = engine::SceneObject::Create("UI");
    ui_ = root.AddComponent<Managers::UIManager>();
    module_ = root.AddComponent<UIModule>();
    screenFile_ = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/Shop");
    auto topBar = engine::BuiltinResources::Load<engine::ObjectFile>("Screens/TopBar");
    module_->viewModels.push_back(engine::Instantiate(*topBar).FindComponent<Rendal::Core::ViewModel<>>());
    module_->InitializeModule();
  }

  // A shop screen that has never opened.
  ViewModels::ShopViewModel* FreshScreen() {
    if (screen_) {
      screen_->CloseImmediate();
      engine::SceneObject::Destroy(screen_->sceneObject());
      module_->viewModels.pop_back();
    }
    screen_ = engine::Instantiate(*screenFile_).FindComponent<ViewModels::ShopViewModel>();
    module_->viewModels.push_back(screen_);
    module_->InitializeModule();
    engine_.RunFor(0.1);
    return screen_;
  }

  void Open() { ui_->ShowShopPopup({}); }
  // Lets the opening and the pager finish and closes the screen.
  void Finish(bool close) {
    engine_.RunFor(0.5);
    if (close) screen_->CloseImmediate();
  }
  Models::ShopModel& model() { return *screen_->Model; }
  ViewModels::ShopViewModel* screen() { return screen_; }
  engine::Engine& engine() { return engine_; }

 private:
  engine::Engine engine_;
  engine::LogCapture quiet_;
  Managers::ShopManager* shop_ = nullptr;
  Managers::UIManager* ui_ = nullptr;
  UIModule* module_ = nullptr;
  std::shared_ptr<engine::ObjectFile> screenFile_;
  ViewModels::ShopViewModel* screen_ = nullptr;
};

void BM_ShopFirstOpening(benchmark::State& state) {
  ShopBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.FreshScreen();
    state.ResumeTiming();
    bench.Open();
    state.PauseTiming();
    bench.Finish(true);
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(bench.screen()->Elements().size());
}
BENCHMARK(BM_ShopFirstOpening)->Unit(benchmark::kMillisecond);

void BM_ShopLaterOpening(benchmark::State& state) {
  ShopBench bench;
  bench.FreshScreen();
  bench.Open();
  bench.Finish(true);
  for (auto _ : state) {
    bench.Open();
    state.PauseTiming();
    bench.Finish(true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShopLaterOpening)->Unit(benchmark::kMillisecond);

// One tab change from `from` to `to`, with the screen open.
void TabChange(benchmark::State& state, ShopItemCategory from, ShopItemCategory to) {
  ShopBench bench;
  bench.FreshScreen();
  bench.Open();
  bench.Finish(false);
  for (auto _ : state) {
    state.PauseTiming();
    bench.model().SelectedPage.Value(from);
    bench.engine().RunFor(0.4);
    state.ResumeTiming();
    bench.model().SelectedPage.Value(to);
  }
}

void BM_ShopTabChange_WeaponsToArmors(benchmark::State& state) {
  TabChange(state, ShopItemCategory::SniperGun, ShopItemCategory::Armor);
}
BENCHMARK(BM_ShopTabChange_WeaponsToArmors)->Unit(benchmark::kMillisecond);

void BM_ShopTabChange_ArmorsToPacks(benchmark::State& state) {
  TabChange(state, ShopItemCategory::Armor, ShopItemCategory::GachaItem);
}
BENCHMARK(BM_ShopTabChange_ArmorsToPacks)->Unit(benchmark::kMillisecond);

// Makes 297 cells again: an opening's work.
void BM_ShopTabChange_ArmorsToWeapons(benchmark::State& state) {
  TabChange(state, ShopItemCategory::Armor, ShopItemCategory::SniperGun);
}
BENCHMARK(BM_ShopTabChange_ArmorsToWeapons)->Unit(benchmark::kMillisecond);

// The pager settles after a swipe to the next weapon: browse, preview, statistics, refresh.
void BM_ShopSwipeSettle(benchmark::State& state) {
  ShopBench bench;
  ViewModels::ShopViewModel* screen = bench.FreshScreen();
  bench.Open();
  bench.Finish(false);
  int page = 0;
  for (auto _ : state) {
    page = page == 120 ? 100 : page + 1;
    screen->OnSelectionChangeEnd(page);
    state.PauseTiming();
    bench.engine().RunFor(0.3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShopSwipeSettle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
