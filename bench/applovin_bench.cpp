// What the banner over several units costs the main thread:
//   - a frame in which its selection routine only waits, against an empty frame (both with the
//     routine host, the dispatcher and the timeout manager in the scene);
//   - one poll over 4 loaded units that switches (the old unit hidden, the new one resized and
//     shown through the MAX stand-in), with Debug lines filtered out (the Info level) and the
//     console off.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/standins/applovin/MaxSdkTesting.h"
#include "sdk/ads-applovin/ApplovinMediationService.h"
#include "sdk/ads-applovin/MultipleBannerAd.h"
#include "sdk/ads-applovin/RegisterTypes.h"
#include "sdk/ads-applovin/UnitBannerAd.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/inventory/RegisterTypes.h"
#include "sdk/notifications/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/remoteconfig/RegisterTypes.h"
#include "sdk/startup/bridges/RegisterTypes.h"

namespace {

using namespace QuillmoorGames;
using TolvaneModule::Services::Applovin::ApplovinMediationService;
using TolvaneModule::Services::Applovin::MultipleBannerAd;
using TolvaneModule::Services::Applovin::UnitBannerAd;

constexpr double kFrame = 1.0 / 60;

engine::ApplicationSettings Application() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

// The libraries whose settings the service reads, in layer order; the log quiet and at Info.
void Prepare() {
  static const bool registered = [] {
    Toskel::RegisterTypes();
    PrivacyPolicyPopup::RegisterTypes();
    DataUsageConsent::RegisterTypes();
    Bridges::RegisterTypes();
    CavishModule::RegisterTypes();
    WistaneModule::RegisterTypes();
    FendrelModule::RegisterTypes();
    OndrelModule::RegisterTypes();
    TolvaneModule::RegisterTypes();
    TolvaneModule::Services::Applovin::RegisterTypes();
    return true;
  }();
  (void)registered;
  engine::Log::SetConsoleEnabled(false);
  Utilities::LogManager::SetGlobalLevel(Utilities::LogLevel::Info);
}

void Managers() {
  Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
  Toskel::Managers::TimeoutManager::Instance();
  Toskel::Managers::CoroutineManager::Instance();
}

void Finish() {
  Toskel::SingletonRegistry::Reset();
  engine::Log::SetConsoleEnabled(true);
}

void BM_EmptyFrame(benchmark::State& state) {
  Prepare();
  {
    engine::Engine engine(Application());
    Managers();
    for (auto _ : state) engine.RunFrame(kFrame);
  }
  Finish();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWhileTheSelectionRoutineWaits(benchmark::State& state) {
  Prepare();
  {
    engine::Engine engine(Application());
    Managers();
    ApplovinMediationService::LoadedConfig()->bannerInitialPollDelay = 1e9f;  // it never polls here
    MultipleBannerAd multi({"bench-a", "bench-b"}, {});
    multi.Initialize();
    for (auto _ : state) engine.RunFrame(kFrame);
  }
  Finish();
}
BENCHMARK(BM_FrameWhileTheSelectionRoutineWaits);

void BM_PollThatSwitchesOverFourLoadedUnits(benchmark::State& state) {
  Prepare();
  {
    engine::Engine engine(Application());
    Managers();
    // At an interval of 0 the current unit is always due for a switch, so every poll switches.
    ApplovinMediationService::LoadedConfig()->bannerInitialPollDelay = 1e9f;
    ApplovinMediationService::LoadedConfig()->bannerForceSwitchInterval = 0;
    const std::vector<std::string> ids = {"bench-1", "bench-2", "bench-3", "bench-4"};
    MultipleBannerAd multi(ids, {});
    multi.Initialize();
    double revenue = 0.001;
    for (const std::string& id : ids) {
      vendor::applovin::AdInfo info;
      info.AdUnitIdentifier = id;
      info.NetworkName = "AppLovin";
      info.Revenue = revenue += 0.001;
      vendor::applovin::MaxSdkTesting::Raise(vendor::applovin::AdFormat::Banner, vendor::applovin::AdEvent::Loaded,
                                             id, info, {}, {}, vendor::Delivery::MainThread);
    }
    engine.RunFrame(kFrame);
    multi.Show("Bench");
    for (auto _ : state) {
      multi.SelectAdByRevenue();
      // A frame after each poll, outside the timing, as the routine has: the layout lines of
      // earlier shows are written there.
      state.PauseTiming();
      engine.RunFrame(kFrame);
      vendor::applovin::MaxSdkTesting::ClearCalls();
      state.ResumeTiming();
    }
  }
  Finish();
}
BENCHMARK(BM_PollThatSwitchesOverFourLoadedUnits);

}  // namespace

BENCHMARK_MAIN();
