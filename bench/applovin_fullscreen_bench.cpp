// What one show of the several-unit interstitial costs the main thread with 8 loaded units: the
// list and score lines, the scores on the local clock, the choice, the switch stamp (the best unit
// changes at every show, since the one shown is loading again) and the unit's show call to the
// MAX stand-in, with Debug lines filtered out (the Info level). Only the show is timed, as the
// main thread's CPU time; between shows the shown ad closes and its unit loads again, so every
// show ranks 8 loaded units.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/standins/applovin/MaxSdk.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/MultiFullScreenAd.h"
#include "sdk/ads-applovin/RegisterTypes.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/remoteconfig/RegisterTypes.h"

namespace {

using namespace QuillmoorGames;
using TolvaneModule::Services::Applovin::ApplovinMediationService;
using TolvaneModule::Services::Applovin::MultiInterstitialAd;
using vendor::applovin::MaxSdk;

constexpr int kUnits = 8;

engine::ApplicationSettings Application(const std::string& dataPath) {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  settings.dataPath = dataPath;
  return settings;
}

// The CPU time the calling (main) thread has used.
double MainThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames until `done` holds (or a bound of frames has passed).
template <class Done>
void RunUntil(engine::Engine& engine, Done done) {
  for (int frame = 0; frame < 600 && !done(); ++frame) {
    engine.RunFrame(1.0 / 60);
    vendor::WaitForCallbacks();
  }
}

void BM_ShowOverEightLoadedInterstitialUnits(benchmark::State& state) {
  Toskel::RegisterTypes();
  CavishModule::RegisterTypes();
  TolvaneModule::RegisterTypes();
  TolvaneModule::Services::Applovin::RegisterTypes();
  engine::Log::SetConsoleEnabled(false);
  Utilities::LogManager::SetGlobalLevel(Utilities::LogLevel::Info);
  const std::string dataPath = "/tmp/sniper-applovin-fullscreen-bench";
  {
    engine::Engine engine(Application(dataPath));
    Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    // Units that fill at once with revenues apart, ads that close as soon as they show.
    nlohmann::json units = nlohmann::json::object();
    std::vector<std::string> ids;
    for (int i = 0; i < kUnits; ++i) {
      ids.push_back("bench-inter-" + std::to_string(i));
      units[ids.back()] = {{"load", {{"revenue", 0.001 * (i + 1)}}}};
    }
    vendor::WriteBehaviour(
        vendor::kAppLovin,
        {{"initialize", {{"delaySeconds", 0}, {"thread", "main"}}},
         {"formats", {{"interstitial", {{"load", {{"delaySeconds", 0}, {"thread", "main"}}},
                                        {"show", {{"delaySeconds", 0}, {"thread", "main"}, {"durationSeconds", 0}}}}}}},
         {"units", units}});
    ApplovinMediationService::ConfigOrDefaults();
    ApplovinMediationService::LoadedConfig()->_androidFirstInterstitialTimeout = 0;
    MaxSdk::SetSdkKey("bench");
    MaxSdk::InitializeSdk();
    RunUntil(engine, [] { return MaxSdk::IsInitialized(); });
    MultiInterstitialAd ad(ids);
    ad.Initialize();
    ad.Load();
    auto ready = [&] {
      if (ad.IsShowing()) return false;
      for (const std::string& id : ids) {
        if (!MaxSdk::IsInterstitialReady(id)) return false;
      }
      return true;
    };
    RunUntil(engine, ready);
    if (!ready()) state.SkipWithError("the units did not load");
    for (auto _ : state) {
      const double start = MainThreadSeconds();
      ad.Show("Bench");
      state.SetIterationTime(MainThreadSeconds() - start);
      RunUntil(engine, ready);
      vendor::applovin::MaxSdkTesting::ClearCalls();  // the list of calls would only grow
    }
  }
  Toskel::SingletonRegistry::Reset();
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ShowOverEightLoadedInterstitialUnits)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
