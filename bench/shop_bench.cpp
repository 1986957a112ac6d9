// The shop catalogue's start-up figure: Initialize (lists, sorts, both ladders, the checks and
// the first-run grant) and then one Search per shop page, as the shop screen's model asks at its
// construction, over a generated catalogue of 1,000 entries. Budget: 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/foundation/ItemData.h"
#include "game/screens/shop/ShopManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using Enumerations::ShopItemCategory;

template <class Record>
struct Generated : Record {
  explicit Generated(std::string name) { this->id = std::move(name); }
};

template <class Record>
void Add(Managers::ShopManager& shop, const std::string& id, int level, ShopItemCategory category) {
  Models::ShopItemModel entry(std::make_shared<Generated<Record>>(id));
  entry.cost = 100 + level * 10;
  entry.showLevelId = level;
  entry.category = category;
  shop.shopEntries.emplace(id, std::move(entry));
}

// 450 weapons and 450 armors over levels 0..59 (every fifth open from the start), 100 packs.
void Fill(Managers::ShopManager& shop) {
  shop.defaultWeaponId = "0";
  shop.defaultArmorId = "100";
  shop.defaultGachaId = "1Case";
  Add<Models::WeaponItem>(shop, "0", 0, ShopItemCategory::SniperGun);
  Add<Models::ArmorItem>(shop, "100", 0, ShopItemCategory::Armor);
  Add<Models::GachaItem>(shop, "1Case", 0, ShopItemCategory::GachaItem);
  for (int i = 1; i < 450; ++i) {
    const int level = i % 5 == 0 ? 0 : (i * 37) % 60;
    Add<Models::WeaponItem>(shop, "w" + std::to_string(i), level, ShopItemCategory::SniperGun);
    Add<Models::ArmorItem>(shop, "a" + std::to_string(i), level, ShopItemCategory::Armor);
  }
  for (int i = 1; i < 100; ++i) Add<Models::GachaItem>(shop, "p" + std::to_string(i), 0, ShopItemCategory::GachaItem);
}

void BM_ShopInitializeAndSearchEachPage_1000Entries(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  engine::LogCapture quiet;
  auto* shop = engine::SceneObject::Create("Shop").AddComponent<Managers::ShopManager>();
  Fill(*shop);
  std::size_t found = 0;
  for (auto _ : state) {
    shop->Initialize();
    for (ShopItemCategory page : {ShopItemCategory::SniperGun, ShopItemCategory::Armor, ShopItemCategory::GachaItem}) {
      found += shop->Search([page](const Models::ShopItemModel& entry) { return entry.Category() == page; }).size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["entries"] = double(shop->shopEntries.size());
}
BENCHMARK(BM_ShopInitializeAndSearchEachPage_1000Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
