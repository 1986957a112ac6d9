// Main-thread costs around web requests and the privacy texts: starting a GET and taking its
// answer once the worker has it (the wait itself is not the main thread's and is left out), and
// turning a 20 KB markdown policy into the text widget's rich text.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/ui/MarkdownView.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"

namespace {

void BM_StartARequestAndTakeItsAnswer(benchmark::State& state) {
  engine::web::testing::LoopbackServer server;
  server.Route("/policy.md", 200, "text/markdown", std::string(2000, 'x'));
  engine::Engine engine;
  engine::web::WebClient& client = engine::web::WebClient::Current();
  const std::string url = server.Url("/policy.md");
  for (auto _ : state) {
    const auto startBegin = std::chrono::steady_clock::now();
    auto operation = client.Start(engine::web::Request(url));
    const auto startEnd = std::chrono::steady_clock::now();
    while (!operation->isDone()) std::this_thread::yield();
    const auto takeBegin = std::chrono::steady_clock::now();
    const bool ok = operation->success();
    std::string text = operation->response().text();
    benchmark::DoNotOptimize(text);
    const auto takeEnd = std::chrono::steady_clock::now();
    if (!ok) state.SkipWithError("the request failed");
    state.SetIterationTime(std::chrono::duration<double>((startEnd - startBegin) + (takeEnd - takeBegin)).count());
  }
}
BENCHMARK(BM_StartARequestAndTakeItsAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string Policy() {
  std::string markdown = "# Privacy Policy\n\n";
  for (int section = 0; markdown.size() < 20 * 1024; ++section) {
    markdown += "## Section " + std::to_string(section) + "\n\n";
    markdown += "We use **your** device's *advertising identifier* and [our partners](https://example.org/partners) "
                "to show ads & measure them. <b>Tags</b> show as written.\n\n";
    markdown += "- analytics\n- attribution\n- crash reports\n\n";
  }
  return markdown;
}

void BM_MarkdownPolicyToRichText(benchmark::State& state) {
  const std::string policy = Policy();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui::MarkdownToRichText(policy));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * policy.size()));
}
BENCHMARK(BM_MarkdownPolicyToRichText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
