// Gameplay figures: the character motor's fixed step on a level of 2,000 static colliders (and the
// capsule move's share of it), smooth normals of a 20,000-vertex mesh, and enabling 30 outlined
// enemies of 4 renderers each.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/gameplay/effects/OutlineRen.h"
#include "game/gameplay/player/CharacterMotor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/render/Renderer.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// 2,000 boxes on a 45 x 45 grid of 4-unit cells around a floor, the rig standing in the middle.
engine::physics::CapsuleMover* Level() {
  auto* floor = SceneObject::Create("Floor").AddComponent<engine::physics::BoxShape>();
  floor->transform().setPosition({0, -0.5f, 0});
  floor->setSize({400, 1, 400});
  for (int i = 0; i < 1999; ++i) {
    SceneObject crate = SceneObject::Create("Crate");
    crate.transform().setPosition({float(i % 45 - 22) * 4 + 2, 0.5f, float(i / 45 - 22) * 4 + 2});
    crate.AddComponent<engine::physics::BoxShape>();
  }
  SceneObject rig = SceneObject::Create("Rig");
  rig.transform().setPosition({0, 1, 0});
  auto* mover = rig.AddComponent<engine::physics::CapsuleMover>();
  rig.AddComponent<CharacterMotor>();
  return mover;
}

void BM_MotorFixedStepOnTwoThousandColliders(benchmark::State& state) {
  engine::Engine engine;
  engine::Time::setFixedDeltaTime(0.02);
  Level();
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
  // One frame of one fixed step: the motor's update with its move, the physics step, the frame.
  for (auto _ : state) engine.RunFrame(0.02);
}
BENCHMARK(BM_MotorFixedStepOnTwoThousandColliders)->Unit(benchmark::kMicrosecond);

void BM_MotorMoveAloneOnTwoThousandColliders(benchmark::State& state) {
  engine::Engine engine;
  engine::Time::setFixedDeltaTime(0.02);
  engine::physics::CapsuleMover* mover = Level();
  for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
  // The move a standing motor asks for each step: the step height down.
  for (auto _ : state) benchmark::DoNotOptimize(mover->Move({0, -0.3f - 0.2f * 0.02f, 0}));
}
BENCHMARK(BM_MotorMoveAloneOnTwoThousandColliders)->Unit(benchmark::kMicrosecond);

std::shared_ptr<engine::render::Mesh> SharedPositionsMesh(int count) {
  std::vector<Vector3> vertices, normals;
  for (int i = 0; i < count; ++i) {
    // Every third vertex repeats the position of the one before it.
    int position = i % 3 == 2 ? i - 1 : i;
    vertices.push_back({float(position % 101) * 0.1f, float(position / 101 % 97) * 0.1f, float(position / 9797) * 0.1f});
    normals.push_back(Vector3{float(i % 7) - 3, 1, float(i % 5) - 2}.normalized());
  }
  auto mesh = std::make_shared<engine::render::Mesh>();
  mesh->setVertices(vertices);
  mesh->setNormals(normals);
  return mesh;
}

void BM_SmoothNormalsOfTwentyThousandVertices(benchmark::State& state) {
  engine::Engine engine;
  auto mesh = SharedPositionsMesh(20000);
  for (auto _ : state) benchmark::DoNotOptimize(OutlineRen::SmoothNormals(*mesh));
}
BENCHMARK(BM_SmoothNormalsOfTwentyThousandVertices)->Unit(benchmark::kMillisecond);

void BM_EnableThirtyOutlinedEnemies(benchmark::State& state) {
  engine::Engine engine;
  auto mesh = SharedPositionsMesh(600);
  std::vector<OutlineRen*> outlines;
  for (int enemy = 0; enemy < 30; ++enemy) {
    SceneObject root = SceneObject::Create("Enemy");
    for (int part = 0; part < 4; ++part) {
      SceneObject child = SceneObject::Create("Part");
      child.transform().SetParent(root.transform());
      child.AddComponent<engine::render::MeshHolder>()->setMesh(mesh);
      child.AddComponent<engine::render::PlainRenderer>()->setSharedMaterial(std::make_shared<engine::render::Material>());
    }
    auto* outline = root.AddComponent<OutlineRen>();
    outline->setEnabled(false);
    outlines.push_back(outline);
  }
  for (auto _ : state) {
    for (OutlineRen* outline : outlines) outline->setEnabled(true);
    state.PauseTiming();
    for (OutlineRen* outline : outlines) {
      outline->setEnabled(false);
      outline->RemoveOutlineMaterials();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnableThirtyOutlinedEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
