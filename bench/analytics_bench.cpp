// What one analytics event with five parameters costs the main thread: the hub's lookup of the
// Firebase service, the parameter checks, the catalogue token and the stand-in's call (which logs
// the call with its parameters), at the shipped log level (Info).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/standins/core/VendorThread.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/consent/RegisterTypes.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/privacy/RegisterTypes.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/services/firebase/FirebaseAnalyticsService.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/startup/bridges/QVFirebaseBridge.h"

namespace {

using QuillmoorGames::OndrelModule::EventParameters;
using QuillmoorGames::OndrelModule::Ondrel;
using QuillmoorGames::OndrelModule::Services::Firebase::FirebaseAnalyticsService;
using QuillmoorGames::OndrelModule::Services::Firebase::IFirebaseAnalyticsService;

engine::ApplicationSettings Application() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

void BM_SendCustomWithFiveParametersThroughTheHub(benchmark::State& state) {
  // The shipped settings are read by their type: their libraries register first.
  QuillmoorGames::Toskel::RegisterTypes();
  QuillmoorGames::PrivacyPolicyPopup::RegisterTypes();
  QuillmoorGames::DataUsageConsent::RegisterTypes();
  QuillmoorGames::OndrelModule::RegisterTypes();
  engine::Log::SetConsoleEnabled(false);
  QuillmoorGames::Utilities::LogManager::SetGlobalLevel(QuillmoorGames::Utilities::LogLevel::Info);
  {
    engine::Engine engine(Application());
    QuillmoorGames::Toskel::Utilities::CorvaneMainThreadDispatcher::Instance();
    FirebaseAnalyticsService::Inject();
    Ondrel::Config()->events["level12_complete"] = QuillmoorGames::OndrelModule::Models::AnalyticsEvent("lvl12c", "", "");
    // Answered in an earlier run: no consent popup holds the start.
    QuillmoorGames::DataUsageConsent::DataUsageConsentManager::SetUserConsent(
        QuillmoorGames::DataUsageConsent::UserResponse::Yes);
    QuillmoorGames::DataUsageConsent::DataUsageConsentManager::Instance().Initialize();
    QuillmoorGames::FirebaseBridge::QVFirebaseBridge::Instance().Initialize();
    FirebaseAnalyticsService::Instance().Initialize();
    for (int frame = 0; frame < 100 && !FirebaseAnalyticsService::Instance().Ready(); ++frame) {
      engine.RunFrame(0.05);
      vendor::WaitForCallbacks();
    }
    if (!FirebaseAnalyticsService::Instance().Ready()) state.SkipWithError("the Firebase service did not start");

    const EventParameters parameters = {{"level", std::int64_t{12}},
                                        {"weapon", std::string("rifle_m24")},
                                        {"duration", 31.5},
                                        {"shots", std::int32_t{7}},
                                        {"result", std::string("complete")}};
    for (auto _ : state) {
      IFirebaseAnalyticsService* firebase = Ondrel::Service<IFirebaseAnalyticsService>();
      benchmark::DoNotOptimize(firebase);
      firebase->SendCustom("level12_complete", &parameters);
    }
  }
  QuillmoorGames::Toskel::SingletonRegistry::Reset();
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SendCustomWithFiveParametersThroughTheHub);

}  // namespace

BENCHMARK_MAIN();
