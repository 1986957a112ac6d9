// What consent costs: decoding a TC string's core segment with a 1,000-vendor bit field and a
// 300-entry range section, and a vendor query over the parse with Debug lines off (the queries
// every vendor bridge makes).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/tcf/TcfCoreString.h"
#include "sdk/consent/tests/TcStringBuilder.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace {

using namespace QuillmoorGames::DataUsageConsent;

// The string is the same on each call. The bit field lists 334 vendors, 1, 4, 7 and so on up to
// 1000. The range starts run 1, 11, 21 up to 2991, so they stay in order, never overlap and fit
// under the limit of 3000.
std::string BigTcString() {
  std::vector<int> consented;
  for (int id = 1; id <= 1000; id += 3) consented.push_back(id);
  std::vector<std::pair<int, int>> ranges;
  for (int entry = 0; entry < 300; ++entry) {
    const int first = 1 + entry * 10;
    // Even entries span five ids and odd ones a single id, so both shapes are decoded: entry 0
    // gives 1 to 5, entry 1 gives 11 alone, entry 2 gives 21 to 25.
    ranges.push_back(entry % 2 ? std::pair{first, first} : std::pair{first, first + 4});
  }
  return testing::TcStringBuilder()
      .Header()
      .Purposes({1, 3, 4, 7, 9, 10}, {2, 7})
      .BitField(1000, consented)
      .Ranges(3000, ranges)
      .Text();
}

void BM_DecodeTcString(benchmark::State& state) {
  // Built before the loop, so the timing covers decoding and not the encoding.
  const std::string text = BigTcString();
  for (auto _ : state) {
    TcfCoreStringRead read = DecodeTcString(text);
    if (!read.value) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_DecodeTcString)->Unit(benchmark::kMicrosecond);

// A platform that says consent is required here and nothing else.
class RequiringPlatform : public IDataUsageConsentService<> {
 public:
  // The callback is dropped, so nothing may wait on it; Ready() is true from the start.
  void WhenReady(ReadyCallback) override {}
  bool Ready() const override { return true; }
  std::shared_ptr<IDataUsageConsentServiceConfig> ServiceConfigBase() const override { return nullptr; }
  bool IsConsentRequiredInThisLocation() const override { return true; }
  bool ShouldCollectConsent() const override { return false; }
  engine::Sink<void()> BasicConsentFormClosed() override { return signal_; }
  engine::Sink<void()> AdvancedConsentFormClosed() override { return signal_; }
  engine::Sink<void()> ConsentUpdated() override { return signal_; }
  std::optional<Area> CurrentArea() const override { return Area::EuropeEconomicArea; }
  const ConsentMapType* ConsentMap() const override { return nullptr; }
  // With no string from the platform, the one to parse has to come from the store.
  std::optional<std::string> TCString() const override { return std::nullopt; }
  std::optional<std::string> ACString() const override { return std::nullopt; }
  std::optional<std::string> CountryCode() const override { return std::nullopt; }
  std::optional<std::string> RegionCode() const override { return std::nullopt; }
  void Initialize() override {}
  void ShowBasicConsentForm() override {}
  void ShowAdvancedConsentForm() override {}
  void LogTCFData() override {}
  void LogACData() override {}

 private:
  engine::Signal<void()> signal_;
};

void BM_VendorQueryWithDebugOff(benchmark::State& state) {
  // The benchmark library may call this function several times to settle its iteration count, so
  // each call starts from fresh singletons.
  QuillmoorGames::Toskel::SingletonRegistry::Reset();
  engine::Engine engine;
  {
    // The last run's consent update, as the module finds it in its store.
    auto store = QuillmoorGames::KordinModule::Kordin::PlayerPrefs(std::string(DataUsageConsentManager::StoreId), {}, false);
    // The string must be stored before ParseTcString runs below.
    store->Set(std::string(DataUsageConsentManager::TcStringKey), BigTcString());
    store->Save();
  }
  RequiringPlatform platform;
  // Registered by address: the platform is a local that must outlive its use, and the closing
  // Reset still runs within its lifetime.
  DataUsageConsentManager::RegisterService(&platform);
  DataUsageConsentManager::ParseTcString();
  using QuillmoorGames::Utilities::LogLevel;
  using QuillmoorGames::Utilities::LogManager;
  const LogLevel before = LogManager::GlobalLevel();
  // The level is global, so the earlier one is kept and put back after the loop.
  LogManager::SetGlobalLevel(LogLevel::Info);
  const std::vector<int> purposes = {1, 3, 4, 7};
  // Vendor 997 is 1 + 3 * 332, so it is in the bit field's list but in no range: the nearest
  // entries are 991 alone and 1001 to 1005. All four purposes are in the string's first purpose
  // list.
  for (auto _ : state) benchmark::DoNotOptimize(DataUsageConsentManager::GetConsent(997, purposes));
  // Asked once more outside the timing, to prove that the loop measured a query that ends in Yes.
  if (DataUsageConsentManager::GetConsent(997, purposes) != UserResponse::Yes) state.SkipWithError("not consented");
  LogManager::SetGlobalLevel(before);
  QuillmoorGames::Toskel::SingletonRegistry::Reset();
}
BENCHMARK(BM_VendorQueryWithDebugOff)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
