// What a named-logger call costs. Below the active level a call must format nothing and allocate
// nothing: every benchmark counts the allocations made inside its timed loop ("allocs/call").

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/base/Log.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/logging/LogManager.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Every allocation of the program goes through here, so a loop's count is exact. (GCC cannot see
// that this new and this delete are a pair, hence the pragma.)
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

using QuillmoorGames::Utilities::Extensions::Debug;
using QuillmoorGames::Utilities::FixedLoggerLevels;
using QuillmoorGames::Utilities::ILog;
using QuillmoorGames::Utilities::LogLevel;
using QuillmoorGames::Utilities::LogManager;

struct Quiet {
  Quiet() { engine::Log::SetConsoleEnabled(false); }
  ~Quiet() { engine::Log::SetConsoleEnabled(true); }
};

// Runs `call` in the timed loop and reports the allocations it made per call.
template <class Call>
void Measure(benchmark::State& state, Call&& call) {
  const long long before = allocations.load();
  for (auto _ : state) call();
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                     static_cast<double>(state.iterations()));
}

struct ServiceForShortcut {};

void SetUpLevels(LogLevel global) {
  LogManager::Reset([] { return FixedLoggerLevels{{"Fixed", LogLevel::Error}}; });
  LogManager::SetGlobalLevel(global);
}

// The logger as SDK classes hold it, behind the interface; the optimiser may not look through it.
ILog* Opaque(ILog* log) {
  benchmark::DoNotOptimize(log);
  return log;
}

void BM_DisabledPlainBelowGlobalLevel(benchmark::State& state) {
  SetUpLevels(LogLevel::Info);
  auto log = LogManager::GetLogger("Tolvane");
  Measure(state, [&] { Opaque(log.get())->Debug("Ad loaded for placement."); });
}
BENCHMARK(BM_DisabledPlainBelowGlobalLevel);

void BM_DisabledFormatBelowGlobalLevel(benchmark::State& state) {
  SetUpLevels(LogLevel::Info);
  auto log = LogManager::GetLogger("Tolvane");
  const std::string placement = "DefeatIntersShow";
  int attempt = 3;
  double seconds = 1.25;
  Measure(state, [&] {
    Opaque(log.get())->DebugFormat("{0}: attempt {1} after {2} seconds", placement, attempt, seconds);
    benchmark::DoNotOptimize(attempt);
  });
}
BENCHMARK(BM_DisabledFormatBelowGlobalLevel);

void BM_DisabledFormatBelowFixedLevel(benchmark::State& state) {
  SetUpLevels(LogLevel::Debug);  // the global level allows it: the fixed level function says no
  auto log = LogManager::GetLogger("Fixed");
  int count = 7;
  Measure(state, [&] {
    Opaque(log.get())->WarnFormat("{0} items left", count);
    benchmark::DoNotOptimize(count);
  });
}
BENCHMARK(BM_DisabledFormatBelowFixedLevel);

void BM_DisabledGuard(benchmark::State& state) {
  SetUpLevels(LogLevel::Info);
  auto log = LogManager::GetLogger("Tolvane");
  Measure(state, [&] {
    auto method = LogManager::Debug(*Opaque(log.get()));
    benchmark::DoNotOptimize(method);
  });
}
BENCHMARK(BM_DisabledGuard);

void BM_DisabledShortcutBelowGlobalLevel(benchmark::State& state) {
  SetUpLevels(LogLevel::Info);
  ServiceForShortcut service;
  Measure(state, [&] { Debug(service, "shortcut line"); });
}
BENCHMARK(BM_DisabledShortcutBelowGlobalLevel);

// For scale: a line that is written (to the engine log, with the console off).
void BM_EnabledFormat(benchmark::State& state) {
  Quiet quiet;
  SetUpLevels(LogLevel::Debug);
  auto log = LogManager::GetLogger("Tolvane");
  int attempt = 3;
  double seconds = 1.25;
  Measure(state, [&] { Opaque(log.get())->InfoFormat("attempt {0} after {1} seconds", attempt, seconds); });
}
BENCHMARK(BM_EnabledFormat);

}  // namespace

BENCHMARK_MAIN();
