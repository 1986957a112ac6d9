// What the report of one paid interstitial impression costs the main thread: the duplicate check,
// one eCPM threshold and one cumulative-revenue threshold crossed, the revenue to both vendors,
// the stored running total, the custom revenue event and the impression-count check, with the
// shipped settings' lists, sent to Firebase and Adjust services that only record the call, with
// Debug lines filtered out (the Info level).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/ads/RegisterTypes.h"
#include "sdk/ads/Tolvane.h"
#include "sdk/ads/TolvaneUtility.h"
#include "sdk/ads/tests/SampleImpression.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/RegisterTypes.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/RegisterTypes.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/remoteconfig/RegisterTypes.h"

namespace {

using namespace QuillmoorGames;
using OndrelModule::EventParameters;
using OndrelModule::Ondrel;
using TolvaneModule::AdDTO;
using TolvaneModule::AdRevenueDTO;
using TolvaneModule::Tolvane;
using TolvaneModule::TolvaneUtility;

// Each send only counts, keeping the last name.
struct Sends {
  void Note(std::string_view name) {
    ++count;
    last.assign(name);
  }
  std::size_t count = 0;
  std::string last;
};

class RecordingFirebase : public OndrelModule::testing::SilentFirebaseAnalytics {
 public:
  void SendCustom(std::string_view eventName, const EventParameters*) override { sends.Note(eventName); }
  void SendAdImpression(double, std::string_view, std::string_view, std::string_view, std::string_view,
                        std::string_view, const EventParameters*) override {
    sends.Note("ad_impression");
  }
  Sends sends;
};

class RecordingAdjust : public OndrelModule::testing::SilentAdjustAnalytics {
 public:
  void SendCustom(std::string_view eventName, const EventParameters*) override { sends.Note(eventName); }
  void SendAdRevenue(double, std::string_view, std::string_view, std::string_view, std::string_view,
                     std::string_view) override {
    sends.Note("ad revenue");
  }
  void SendECPMEvent(std::string_view eventName, double, std::string_view) override { sends.Note(eventName); }
  Sends sends;
};

engine::ApplicationSettings Application() {
  engine::ApplicationSettings settings;
  settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/content";
  return settings;
}

void BM_ReportOnePaidInterstitialImpression(benchmark::State& state) {
  // The shipped ads settings are read by their type: its library and those below it register first.
  Toskel::RegisterTypes();
  CavishModule::RegisterTypes();
  OndrelModule::RegisterTypes();
  TolvaneModule::RegisterTypes();
  engine::Log::SetConsoleEnabled(false);
  Utilities::LogManager::SetGlobalLevel(Utilities::LogLevel::Info);
  {
    engine::Engine engine(Application());
    Ondrel::RegisterService(std::make_shared<RecordingFirebase>());
    Ondrel::RegisterService(std::make_shared<RecordingAdjust>());
    const TolvaneModule::TolvaneConfig& config = *Tolvane::Config();
    const std::shared_ptr<AdDTO> ad = TolvaneModule::testing::SampleImpression();
    // Two revenues in turn, so that no impression repeats the one before it (no duplicate);
    // each is an eCPM of about $150 (crossing 100 of 100, 500, 1000) and takes the stored total
    // from 0.40 across 50 cents only.
    const std::shared_ptr<AdRevenueDTO> revenues[2] = {std::make_shared<AdRevenueDTO>(),
                                                       std::make_shared<AdRevenueDTO>()};
    revenues[0]->SetRevenue(0.15);
    revenues[1]->SetRevenue(0.1501);
    std::size_t turn = 0;
    for (auto _ : state) {
      Tolvane::SetCumulativeRevenue(0.40);
      TolvaneUtility::ProcessAndSendRevenueData(ad, revenues[turn ^= 1], config.InterstitialEcpmEventThresholds,
                                                config.InterstitialCumulativeRevenueEventThresholds,
                                                config.CustomInterstitialRevenueEventsToFirebase);
    }
  }
  Toskel::SingletonRegistry::Reset();
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ReportOnePaidInterstitialImpression);

}  // namespace

BENCHMARK_MAIN();
