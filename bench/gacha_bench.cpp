// The gacha cases screen's figures over its shipped object file with a strip of 300 cells, the game
// paused under it. Budgets: a spin frame 20 us; the stop frame (the prize search with its recasts
// and the payment) 1 ms; building a 300-cell strip 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/GameTypes.h"
#include "game/screens/UIManager.h"
#include "game/screens/gacha/GachaShowViewModel.h"
#include "game/screens/gacha/GachaViewModel.h"
#include "game/ui/UIModule.h"
#include "platform/base/Log.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace {

using ViewModels::GachaViewModel;

constexpr double kFrame = 1.0 / 60;

// Coin prizes only, so a payment touches no inventory: odds 100, 120 and 80 give 300 cells.
std::vector<engine::AssetRef<Models::GachaItemModel>> ThreeHundredCells() {
  std::vector<engine::AssetRef<Models::GachaItemModel>> list;
  for (int odd : {100, 120, 80}) {
    auto prize = std::make_shared<Models::GachaItemModel>();
    prize->gachaItemName = "Coins " + std::to_string(odd);
    prize->odd = odd;
    prize->content.cost = odd;
    list.emplace_back(prize);
  }
  return list;
}

// The shipped case and show screens in a registry, the case screen open on the common page with
// a strip of 300 cells.
class Screen {
 public:
  Screen() : engine_(Settings()) {
    engine::SceneObject root = engine::SceneObject::Create("UI");
    root.AddComponent<Managers::UIManager>();
    auto* module = root.AddComponent<UIModule>();
    for (const char* name : {"Gacha", "GachaShow"}) {
      auto file = engine::BuiltinResources::Load<engine::ObjectFile>(std::string("Screens/") + name);
      module->viewModels.push_back(engine::Instantiate(*file).FindComponent<Rendal::Core::ViewModel<>>());
    }
    module->InitializeModule();
    cases = module->Get<GachaViewModel>();
    cases->gachaDataCommonList = ThreeHundredCells();
    engine_.time().timeScale = 0;
    cases->Open({});
    engine_.RunFor(0.5);
    cases->OpenBox(0);
    cases->OpenSpinPanel();  // the strip is met only while its panel shows
    engine_.RunFrame(kFrame);
  }

  static engine::ApplicationSettings Settings() {
    bench_support::RegisterGameTypes();
    engine::ApplicationSettings settings;
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
    return settings;
  }

  float CellX(int index) {
    return cases->scrollItems[index]->FindComponent<engine::ui::RectTransform>()->anchoredPosition().x;
  }
  void SetStripY(float y) {
    engine::ui::RectTransform* strip = cases->View()->spineRoot.get();
    strip->setAnchoredPosition({strip->anchoredPosition().x, y});
  }

  engine::Engine engine_;
  engine::LogCapture quiet;
  GachaViewModel* cases = nullptr;
};

// One frame of the game while the strip spins (the speed kept rising, so the spin never stops).
void BM_GachaSpinFrame(benchmark::State& state) {
  Screen screen;
  GachaViewModel& cases = *screen.cases;
  cases.scrollSpeed = 1000;
  cases.Spin();
  cases.scrolSpeedMax = 1 << 30;
  for (auto _ : state) {
    screen.engine_.RunFrame(kFrame);
    if (cases.scrollSpeed > 1900) cases.scrollSpeed = 1000;
  }
  state.counters["cells"] = static_cast<double>(cases.scrollItems.size());
}
BENCHMARK(BM_GachaSpinFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the screen open and no spin: what the spin adds is the difference.
void BM_GachaIdleFrame(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.engine_.RunFrame(kFrame);
}
BENCHMARK(BM_GachaIdleFrame)->Unit(benchmark::kMicrosecond);

// The stop: the ray first meets nothing, ten recasts of 65 bring the strip's first cell under the
// pointer, then the coin prize is paid.
void BM_GachaStopFrame(benchmark::State& state) {
  Screen screen;
  // The first cell's upper edge (x - 175 along the strip) ten steps short of the ray's reach.
  const float start = screen.CellX(0) - 175 - 590 - 10 * 65 + 1;
  for (auto _ : state) {
    screen.SetStripY(start);
    screen.cases->FindRewardItem();
    screen.cases->StopAllRoutines();
  }
}
BENCHMARK(BM_GachaStopFrame)->Unit(benchmark::kMicrosecond);

// The worst stop: the strip has run past its end, so the search recasts over its whole length
// (300 cells, about 1,600 recasts) and takes the nearest cell. No budget; reported.
void BM_GachaStopFrameWholeLength(benchmark::State& state) {
  Screen screen;
  const float beyond = screen.CellX(299) + 5000;
  for (auto _ : state) {
    screen.SetStripY(beyond);
    screen.cases->FindRewardItem();
    screen.cases->StopAllRoutines();
  }
}
BENCHMARK(BM_GachaStopFrameWholeLength)->Unit(benchmark::kMicrosecond);

// Filling and building the strip: 300 cells from the template (the previous 300 cleared), as a
// case is chosen.
void BM_GachaBuildStrip(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.cases->RandomFillSpinDataList(screen.cases->gachaDataCommonList);
    screen.cases->SpinDataInstantiate();
    state.PauseTiming();
    screen.engine_.RunFrame(kFrame);  // the cleared cells are destroyed at the frame's end
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GachaBuildStrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
