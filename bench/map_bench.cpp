// Hub map figures over the shipped map and missions screen: a showing (the enable handling and
// Initialize of a page of 10 pins, with 50 leagues on the league board), one frame of the path
// animation to the next pin, and the missions page refresh.
// Budgets: a showing 0.5 ms, a path frame 20 us, GetScrollSelection 0.1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "game/screens/leaderboard/LeaderBoardViewModel.h"
#include "game/screens/lootbox/LootBoxManager.h"
#include "game/screens/map/MapView.h"
#include "game/screens/missions/MissionViewModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"
#include "platform/tween/Tween.h"

namespace {

constexpr double kFrame = 1.0 / 60;

engine::ApplicationSettings ShippedContent() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// The screen layer with the shipped map, league board (50 leagues) and missions screen.
struct Hub {
  Hub() : engine(ShippedContent()) {
    engine::SceneObject root = engine::SceneObject::Create("UI");
    ui = root.AddComponent<Managers::UIManager>();
    module = root.AddComponent<UIModule>();
    root.AddComponent<Managers::LootBoxManager>();
    for (const char* name : {"LeaderBoard", "Mission"}) {
      auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
      module->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    }
    module->InitializeModule();
    LocalizationManager::Instance()->mtable =
        engine::AssetRef<engine::localization::StringTableCollection>("Localization/GameTexts");
    auto* board = module->Get<ViewModels::LeaderBoardViewModel>();
    for (int rank = 1; rank <= 50; ++rank) {
      auto league = std::make_shared<Models::LeagueItem>();
      league->rankID = rank;
      league->leagueTresholdXp = 100;
      board->allLeagues.emplace_back(league);
    }
    Models::PlayerData::SetAllTimeXp(2450);
    map = engine::Instantiate(*engine::BuiltinResources::Load<engine::ObjectFile>("Screens/Map")).FindComponent<Views::MapView>();
    ui->_mapView = map;
  }

  engine::Engine engine;
  engine::LogCapture quiet;
  Managers::UIManager* ui = nullptr;
  UIModule* module = nullptr;
  Views::MapView* map = nullptr;
};

// On page 2, after level 23: the loop-back pin, three passed pins and five path dots.
void BM_MapShowing(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  Hub hub;
  Models::PlayerData::SetLastPlayedLevel(23);
  for (auto _ : state) {
    hub.map->sceneObject().SetActive(true);
    hub.map->Initialize(23, [] {});
    state.PauseTiming();
    hub.map->sceneObject().SetActive(false);
    engine::tween::KillAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapShowing)->Unit(benchmark::kMicrosecond);

// One frame while the path to level 24 lights up (the map shown again every 80 frames).
void BM_MapPathFrame(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  Hub hub;
  Models::PlayerData::SetLastPlayedLevel(23);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 80 == 0) {
      state.PauseTiming();
      hub.map->sceneObject().SetActive(false);
      engine::tween::KillAll();
      hub.ui->ShowMap([] {});
      hub.engine.RunFor(0.5, kFrame);  // past the start, into the dots
      state.ResumeTiming();
    }
    hub.engine.RunFrame(kFrame);
  }
}
BENCHMARK(BM_MapPathFrame)->Unit(benchmark::kMicrosecond);

// The missions page refresh, on the sniper page with one claimable mission.
void BM_MissionsGetScrollSelection(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  Hub hub;
  Models::PlayerData::SetSniperHeadShotCount(8);
  hub.ui->MissionPopupOpen(nullptr);
  hub.engine.RunFor(1, kFrame);
  auto* missions = hub.module->Get<ViewModels::MissionViewModel>();
  for (auto _ : state) missions->GetScrollSelection();
}
BENCHMARK(BM_MissionsGetScrollSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
