// The engine core under the gameplay layer's load: a leaf's world position in a deep rig, a frame
// where a tenth of the components tick, find-all-of-type, and reading a component handle.

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

class Ticking : public engine::Component {
 public:
  float angle = 0;

 protected:
  void OnUpdate() override { angle += float(engine::Time::deltaTime()); }
};

class Quiet : public engine::Component {};

// The leaf of a 12-deep hierarchy, nothing moved since the last read.
void BM_LeafWorldPositionOf12DeepHierarchy(benchmark::State& state) {
  engine::Engine engine;
  engine::Transform at = engine::SceneObject::Create("root").transform();
  at.setLocalRotation(engine::Quaternion::Euler({0, 10, 0}));
  for (int depth = 1; depth < 12; ++depth) {
    engine::Transform child = engine::SceneObject::Create("level").transform();
    child.SetParent(at, false);
    child.setLocalPosition({1, 0, 0});
    child.setLocalRotation(engine::Quaternion::Euler({0, 10, 0}));
    at = child;
  }
  for (auto _ : state) benchmark::DoNotOptimize(at.position());
  state.SetLabel("goal 30 ns");
}
BENCHMARK(BM_LeafWorldPositionOf12DeepHierarchy);

// 10,000 components on 1,000 objects, 1,000 of them with an OnUpdate.
void BM_FrameWith10kComponentsOf1kTicking(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject object = engine::SceneObject::Create("object");
    object.AddComponent<Ticking>();
    for (int j = 0; j < 9; ++j) object.AddComponent<Quiet>();
  }
  engine.RunFrame(1.0 / 60);  // starts them all
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetLabel("goal 60 us");
}
BENCHMARK(BM_FrameWith10kComponentsOf1kTicking)->Unit(benchmark::kMicrosecond);

// Find-all-of-type over 10,000 components, 1,000 of which match.
void BM_FindAllOfType1kAmong10k(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject object = engine::SceneObject::Create("object");
    object.AddComponent<Ticking>();
    for (int j = 0; j < 9; ++j) object.AddComponent<Quiet>();
  }
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindAllOfType<Ticking>());
  state.SetLabel("goal 20 us per thousand found");
}
BENCHMARK(BM_FindAllOfType1kAmong10k)->Unit(benchmark::kMicrosecond);

// Reading a live component through its handle.
void BM_RefDereference(benchmark::State& state) {
  engine::Engine engine;
  engine::Ref<Ticking> ref = engine::SceneObject::Create("object").AddComponent<Ticking>();
  for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(BM_RefDereference);

}  // namespace

BENCHMARK_MAIN();
