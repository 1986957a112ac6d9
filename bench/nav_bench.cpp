// The navigation budgets: building the mesh of a 200 m x 200 m level with 500 boxes at most
// 150 ms (levels build theirs when they start); one frame of 30 agents walking with avoidance at
// most 0.3 ms; 100 path queries across that level at most 2 ms.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/nav/NavigationAgent.h"
#include "platform/nav/NavigationSurface.h"
#include "platform/physics/CollisionShape.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
namespace nav = engine::nav;

// A 200 x 200 ground with 500 boxes on it, under the surface's object.
nav::NavigationSurface* BuildLevel() {
  std::mt19937 random(42);
  std::uniform_real_distribution<float> across(-98, 98), size(0.5f, 5), turn(0, 360);
  SceneObject level = SceneObject::Create("Level");
  SceneObject ground = SceneObject::Create("Ground");
  ground.transform().SetParent(level.transform());
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<engine::physics::BoxShape>()->setSize({200, 1, 200});
  for (int i = 0; i < 500; ++i) {
    SceneObject box = SceneObject::Create("Box");
    box.transform().SetParent(level.transform());
    float height = size(random);
    box.transform().setPosition({across(random), height / 2, across(random)});
    box.transform().setEulerAngles({0, turn(random), 0});
    box.AddComponent<engine::physics::BoxShape>()->setSize({size(random), height, size(random)});
  }
  return level.AddComponent<nav::NavigationSurface>();
}

// A point of the mesh within `half` of the middle on x and z.
Vector3 AnyPlace(nav::NavigationSurface& surface, std::mt19937& random, float half = 95) {
  std::uniform_real_distribution<float> across(-half, half);
  for (;;) {
    if (auto point = surface.NearestPoint({across(random), 0, across(random)}, 1)) return *point;
  }
}

void BM_BuildLevelMesh(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  nav::NavigationSurface* surface = BuildLevel();
  for (auto _ : state) benchmark::DoNotOptimize(surface->Build());
  state.SetLabel("budget 150 ms");
}
// The tiles are built on several threads: the time that counts is the wall clock's.
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThirtyAgentsFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  nav::NavigationSurface* surface = BuildLevel();
  surface->Build();
  std::mt19937 random(7);
  std::vector<nav::NavigationAgent*> agents;
  // In a 40 m square, so that they meet and steer round each other.
  auto nearPlace = [&] { return AnyPlace(*surface, random, 20); };
  for (int i = 0; i < 30; ++i) {
    SceneObject walker = SceneObject::Create("Walker");
    walker.transform().setPosition(nearPlace());
    auto* agent = walker.AddComponent<nav::NavigationAgent>();
    agent->SetDestination(nearPlace());
    agents.push_back(agent);
  }
  auto keepWalking = [&] {
    for (nav::NavigationAgent* agent : agents) {
      if (!agent->pathPending() && agent->remainingDistance() < 0.5f) agent->SetDestination(nearPlace());
    }
  };
  for (int i = 0; i < 60; ++i) {
    keepWalking();
    engine.RunFrame(1.0 / 30);
  }
  for (auto _ : state) {
    state.PauseTiming();
    keepWalking();
    state.ResumeTiming();
    engine.RunFrame(1.0 / 30);
  }
  state.SetLabel("budget 0.3 ms");
}
BENCHMARK(BM_ThirtyAgentsFrame)->Unit(benchmark::kMicrosecond);

void BM_HundredPathQueries(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine engine;
  nav::NavigationSurface* surface = BuildLevel();
  surface->Build();
  std::mt19937 random(3);
  std::vector<std::pair<Vector3, Vector3>> ends;
  for (int i = 0; i < 100; ++i) ends.push_back({AnyPlace(*surface, random), AnyPlace(*surface, random)});
  int complete = 0;
  for (auto _ : state) {
    for (auto [from, to] : ends) complete += surface->CalculatePath(from, to).status == nav::PathStatus::Complete;
  }
  state.counters["complete"] = double(complete) / double(state.iterations());
  state.SetLabel("budget 2 ms");
}
BENCHMARK(BM_HundredPathQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
