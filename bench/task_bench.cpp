// What the task drain costs a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace {

engine::Task<int> AwaitSource(engine::Task<int> source) { co_return co_await source + 1; }

// A thousand coroutines wait on one source; completing it resumes all of them in the next drain.
void BM_ResumeThousandAwaiters(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine::TaskCompletionSource<int> source;
    std::vector<engine::Task<int>> waiting;
    waiting.reserve(1000);
    for (int i = 0; i < 1000; ++i) waiting.push_back(AwaitSource(source.task()));
    state.ResumeTiming();
    source.SetResult(1);
    engine.RunFrame(1.0 / 60);
    benchmark::DoNotOptimize(waiting.back().isCompleted());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ResumeThousandAwaiters);

// Ten thousand delays that are not due yet: the price every frame pays for them.
void BM_FrameWithPendingDelays(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  std::vector<engine::Task<void>> delays;
  for (int i = 0; i < state.range(0); ++i) delays.push_back(engine::Delay(1e9 + i));
  for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_FrameWithPendingDelays)->Arg(100)->Arg(10'000);

}  // namespace
BENCHMARK_MAIN();
