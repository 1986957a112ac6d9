// The cross-promotion module's main-thread work:
//   BM_AshveldStartUpToItsFirstRequest: the start up to its first request: the stored cache's
//     migration check, a 500-entry "persistentData" read back, the shipped media cache, pruning and
//     the request list (500 cached images skipped, one new image asked for).
//   BM_AshveldLoadImage: a card's image, a cached 512 x 512 PNG read from its file and decoded.
// The SDK's Debug lines are off, as the shipped logger settings have them for this module.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/JsonUtility.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/render/RegisterTypes.h"
#include "platform/render/tests/MediaFiles.h"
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

// The libraries of the shipped settings register first (settings are read by their type), the
// console is quiet, and the application runs over the shipped content and a data folder of its own.
engine::ApplicationSettings PrepareApplication() {
  engine::render::RegisterTypes();
  QuillmoorGames::Toskel::RegisterTypes();
  QuillmoorGames::CavishModule::RegisterTypes();
  QuillmoorGames::AshveldModule::RegisterTypes();
  engine::Log::SetConsoleEnabled(false);
  char pattern[] = "/tmp/crosspromo_bench_XXXXXX";
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  settings.dataPath = mkdtemp(pattern);
  return settings;
}

void BM_AshveldStartUpToItsFirstRequest(benchmark::State& state) {
  const engine::ApplicationSettings settings = PrepareApplication();
  const std::string folder = settings.dataPath;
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

void BM_AshveldLoadImage(benchmark::State& state) {
  const engine::ApplicationSettings settings = PrepareApplication();
  const std::string folder = settings.dataPath;
  QuillmoorGames::Toskel::testing::FreshState::Reset();
  {
    engine::Engine engine(settings);
    QuillmoorGames::Utilities::LogManager::SetGlobalLevel(QuillmoorGames::Utilities::LogLevel::Info);
    QuillmoorGames::Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    QuillmoorGames::Toskel::Managers::CoroutineManager::Instance();
    const std::string url = "https://cdn.example.com/promo/0/0.png";
    const std::string file = folder + "/" + engine::NewGuidText();
    const std::vector<std::uint8_t> png = engine::render::testing::PngBytes(512, 512, 120);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ModuleData cache;
    cache.images[url] = file;
    engine::StoredPreferences::Current().SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(cache));
    CrossPromo promo;
    promo.title = "Game 0";
    promo.hrImages = {url};
    Ashveld::Config()->CrossPromoData.Promos = {{"game-0", promo}};
    QuillmoorGames::Toskel::testing::FinishRemoteSettings(false);
    Ashveld::Instance().Initialize();
    engine.RunFrame(0.01);  // the pass has nothing to fetch
    for (auto _ : state) {
      Ashveld::PromoImage image = Ashveld::LoadImage(promo, QuillmoorGames::AshveldModule::Models::Resolution::HighResolution, 0);
      if (image.isLocal || !image.texture || image.texture->width() != 512) {
        state.SkipWithError("the cached image was not decoded");
        break;
      }
      image.texture->Destroy();  // as a card does when it lets go of it
    }
  }
  QuillmoorGames::Toskel::testing::FreshState::Reset();
  std::filesystem::remove_all(folder);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_AshveldLoadImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
