// The cross-promotion module's start on the main thread up to its first request: the stored
// cache's migration check, a 500-entry "persistentData" read back, the shipped media cache,
// pruning and the request list (500 cached images skipped, one new image asked for). The SDK's
// Debug lines are off, as the shipped logger settings have them for this module.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/JsonUtility.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/crosspromo/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"

namespace {

using QuillmoorGames::AshveldModule::Ashveld;
using QuillmoorGames::AshveldModule::Models::CrossPromo;
using QuillmoorGames::AshveldModule::Models::ModuleData;

void BM_AshveldStartUpToItsFirstRequest(benchmark::State& state) {
  // The shipped settings are read by their type: their libraries register first.
  QuillmoorGames::Toskel::RegisterTypes();
  QuillmoorGames::CavishModule::RegisterTypes();
  QuillmoorGames::AshveldModule::RegisterTypes();
  engine::Log::SetConsoleEnabled(false);
  char pattern[] = "/tmp/crosspromo_bench_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  settings.dataPath = folder;
  for (auto _ : state) {
    state.PauseTiming();
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    {
      engine::Engine engine(settings);
      QuillmoorGames::Utilities::LogManager::SetGlobalLevel(QuillmoorGames::Utilities::LogLevel::Info);
      QuillmoorGames::Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
      QuillmoorGames::Toskel::Managers::CoroutineManager::Instance();
      ModuleData cache;
      auto& promos = Ashveld::Config()->CrossPromoData.Promos;
      promos.clear();
      for (int game = 0; game < 100; ++game) {
        CrossPromo promo;
        promo.title = "Game " + std::to_string(game);
        for (int image = 0; image < 5; ++image) {
          const std::string url = "https://cdn.example.com/promo/" + std::to_string(game) + "/" + std::to_string(image) + ".png";
          promo.hrImages.push_back(url);
          cache.images[url] = folder + "/" + engine::NewGuidText();
        }
        promos["game-" + std::to_string(game)] = promo;
      }
      promos["game-0"].hrImages.push_back("http://127.0.0.1:9/new.png");  // the one request
      engine::StoredPreferences::Current().SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(cache));
      QuillmoorGames::Toskel::testing::FinishRemoteSettings(false);
      state.ResumeTiming();
      Ashveld::Instance().Initialize();
      state.PauseTiming();
      if (Ashveld::ModuleDataInUse().images.size() != 500) state.SkipWithError("the cache was not read back");
    }
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_AshveldStartUpToItsFirstRequest)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
