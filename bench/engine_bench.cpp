// The engine core's budgets: per-frame calls of 10,000 components, 10,000 waiting routines, and
// creating and destroying objects.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;

 protected:
  void OnUpdate() override { angle += float(engine::Time::deltaTime()); }
};

class Idle : public engine::Component {};

// 10,000 components on 1,000 objects: one frame's per-frame calls.
void BM_FrameWith10kComponents(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject object = engine::SceneObject::Create("object");
    for (int j = 0; j < 10; ++j) object.AddComponent<Spinner>();
  }
  engine.RunFrame(1.0 / 60);  // starts them all
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

engine::Routine LongWait() { co_await engine::WaitGameSeconds(1e9); }

// 10,000 routines waiting on scaled seconds: one frame.
void BM_FrameWith10kWaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  auto* host = engine::SceneObject::Create("host").AddComponent<Idle>();
  for (int i = 0; i < 10000; ++i) host->StartRoutine(LongWait());
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Creating and destroying 1,000 objects with two components each.
void BM_Create1000ObjectsThenDestroy(benchmark::State& state) {
  engine::Engine engine;
  std::vector<engine::SceneObject> objects(1000);
  for (auto _ : state) {
    for (auto& object : objects) {
      object = engine::SceneObject::Create("object");
      object.AddComponent<Spinner>();
      object.AddComponent<Idle>();
    }
    for (auto& object : objects) engine::SceneObject::Destroy(object);
    engine.RunFrame(1.0 / 60);  // the destruction point
  }
  state.SetLabel("budget 2 ms");
}
BENCHMARK(BM_Create1000ObjectsThenDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
