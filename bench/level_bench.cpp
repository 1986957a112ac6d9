// Level loading figures: reading, instantiating and installing a level object of 2,000 scene
// objects with 30 enemy bodies (no navigation build), as a retry does it behind a clear screen.
// Budget: 20 ms for the level whose props are renderers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/screens/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace {

using engine::Json;


// A level root with 40 rooms of 46 props each (a component of `propType` on each), 30 enemies of
// a body and 3 parts with box colliders, and the skins: 2,003 objects.
std::string LevelText(const char* propType) {
  Json children = Json::array();
  for (int room = 0; room < 40; ++room) {
    Json props = Json::array();
    for (int prop = 0; prop < 46; ++prop) {
      props.push_back({{"name", "Prop"},
                       {"transform", {{"position", {prop % 8 * 2, 0, prop / 8 * 2}}}},
                       {"components", {{{"type", propType}}}}});
    }
    children.push_back({{"name", "Room"}, {"transform", {{"position", {room * 20, 0, 0}}}},
                        {"children", props}});
  }
  for (int enemy = 0; enemy < 30; ++enemy) {
    Json parts = Json::array();
    for (const char* part : {"Head", "Body", "Legs"}) {
      parts.push_back({{"name", part}, {"components", {{{"type", "BoxShape"}}}}});
    }
    children.push_back({{"name", "Enemy"},
                        {"components", {{{"type", "Animator"}}, {{"type", "SoundSource"}}}},
                        {"children", parts}});
  }
  children.push_back({{"name", "WeaponSkin"}, {"tag", "PlayerWeaponSkin"}});
  children.push_back({{"name", "ArmorSkin"}, {"tag", "PlayerArmorSkin"}});
  Json level = {{"name", "BenchLevel"}, {"components", {{{"type", "LevelBehaviour"}}}},
                {"children", children}};
  return Json{{"objects", {level}}}.dump();
}

// Read, instantiated and installed (initiated, relayed, announced), as a retry does behind a clear
// screen; the props carry `propType`.
void LoadAndInstall(benchmark::State& state, const char* propType) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  engine::LogCapture quiet;
  engine::SceneObject game = engine::SceneObject::Create("Game");
  auto* ui = game.AddComponent<Managers::UIManager>();
  auto* overlay = engine::SceneObject::Create("Fade").AddComponent<engine::ui::WidgetGroup>();
  overlay->setAlpha(0);  // a clear screen: the level goes in at once
  ui->_fade = overlay;
  auto* levels = game.AddComponent<Managers::LevelManager>();
  const std::string text = LevelText(propType);
  for (auto _ : state) {
    auto file = engine::ObjectFile::Read(Json::parse(text), "BenchLevel.json");
    levels->NextLevelDelivered(file);
    benchmark::DoNotOptimize(levels->CurrentLevel.get());
    state.PauseTiming();
    levels->DisposeLevel();
    engine.RunFrame(0.02);
    state.ResumeTiming();
  }
}

// Props as renderers: the budget's level.
void BM_LevelOfTwoThousandObjects_PropsRendered(benchmark::State& state) { LoadAndInstall(state, "PlainRenderer"); }
BENCHMARK(BM_LevelOfTwoThousandObjects_PropsRendered)->Unit(benchmark::kMillisecond);

// Every prop a box collider as well: the physics shapes' share shows.
void BM_LevelOfTwoThousandObjects_PropsWithColliders(benchmark::State& state) { LoadAndInstall(state, "BoxShape"); }
BENCHMARK(BM_LevelOfTwoThousandObjects_PropsWithColliders)->Unit(benchmark::kMillisecond);

// The shares of the rendered level: reading the file alone, and reading with instantiating.
void BM_ReadTheLevelFile(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  const std::string text = LevelText("PlainRenderer");
  for (auto _ : state) benchmark::DoNotOptimize(engine::ObjectFile::Read(Json::parse(text), "BenchLevel.json"));
}
BENCHMARK(BM_ReadTheLevelFile)->Unit(benchmark::kMillisecond);

void BM_ReadAndInstantiateTheLevelFile(benchmark::State& state) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  const std::string text = LevelText("PlainRenderer");
  for (auto _ : state) {
    engine::SceneObject root = engine::Instantiate(*engine::ObjectFile::Read(Json::parse(text), "BenchLevel.json"));
    state.PauseTiming();
    engine::SceneObject::DestroyNow(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadAndInstantiateTheLevelFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
