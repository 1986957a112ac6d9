// The first campaign level as the shipped script plays it on the virtual clock: one frame of bullet
// time with both enemies of the last wave alive.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "app/RegisterTypes.h"
#include "game/gameplay/enemies/EnemyManager.h"
#include "platform/base/Log.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Time.h"
#include "platform/os/Phone.h"
#include "sdk/core/testing/FreshState.h"

namespace {

const std::filesystem::path kData = std::filesystem::temp_directory_path() / ("sniper-campaign-bench-" + std::to_string(::getpid()));

// A first run of the shipped script in a fresh data folder.
std::unique_ptr<app::GameHost> NewRun() {
  QuillmoorGames::Toskel::testing::FreshState::Reset();
  std::filesystem::remove_all(kData);
  app::HostOptions options;
  options.dataDir = kData.string();
  options.contentDir = std::string(SNIPER_SOURCE_DIR) + "/content";
  options.virtualClock = true;
  options.seed = 1;
  options.input = engine::InputScript::Load(options.contentDir + "/InputScripts/FirstLevel.txt");
  auto host = std::make_unique<app::GameHost>(options);
  os::Phone::Current().setAvailableMemory(std::int64_t{4} << 30);
  host->Start();
  return host;
}

double Now(app::GameHost& host) { return host.engine().time().realSecondsSinceStart; }

// The run up to the first frame of bullet time with both enemies of the second wave listed.
std::unique_ptr<app::GameHost> InBulletTime() {
  std::unique_ptr<app::GameHost> host = NewRun();
  while (Now(*host) < 120) {
    host->RunVirtualFrame();
    EnemyManager* enemies = EnemyManager::Instance();
    if (enemies && enemies->enemyList.size() == 2 && engine::Time::timeScale() < 0.05) break;
  }
  return host;
}

void BM_BulletTimeFrameWithEveryEnemyAlive(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  std::unique_ptr<app::GameHost> host = InBulletTime();
  for (auto _ : state) {
    if (engine::Time::timeScale() >= 0.05 || EnemyManager::Instance()->enemyList.size() != 2) {
      state.PauseTiming();
      host.reset();
      host = InBulletTime();
      state.ResumeTiming();
    }
    host->RunVirtualFrame();
  }
  state.counters["time_scale"] = engine::Time::timeScale();
}
BENCHMARK(BM_BulletTimeFrameWithEveryEnemyAlive)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  app::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(kData);
  return 0;
}
