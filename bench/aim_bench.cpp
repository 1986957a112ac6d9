// Aiming figures: one frame of the scope rig with the finger held on a target (the input step,
// the zoom and its overlay, the aiming step and the rifle), after 1 s of holding and after ten
// minutes of it (nothing may pile up frame by frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/GameTypes.h"
#include "game/gameplay/aim/FPSController.h"
#include "game/gameplay/aim/FPSInputController.h"
#include "game/gameplay/aim/ZoomControl.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/weapon/GunHanddle.h"
#include "game/screens/UIManager.h"
#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/CollisionShape.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::SceneObject;

constexpr double kFrame = 1.0 / 60;

// The crosshair, the zoom overlay, the rig with its scope object (camera, holder, aiming motor,
// input, rifle) and a target on layer 3 ahead; the finger down and dragging slowly.
void BuildScene(engine::Engine& engine) {
  engine::Time::setFixedDeltaTime(0.02);
  SceneObject game = SceneObject::Create("Game");
  auto* ui = game.AddComponent<Managers::UIManager>();
  ui->crossHair = SceneObject::Create("CrossHair");
  auto* zoom = SceneObject::Create("ZoomOverlay").AddComponent<ZoomControl>();
  for (int label = 0; label < 6; ++label) zoom->zooms.push_back(SceneObject::Create("Label").AddComponent<engine::ui::Text>());
  zoom->mecanicZoom = SceneObject::Create("Ring");
  zoom->mecanicZoom.AddComponent<engine::ui::RectTransform>();

  SceneObject rig = SceneObject::Create("Player");
  auto* player = rig.AddComponent<Controller::PlayerController>();
  SceneObject scope = SceneObject::Create("Scope");
  scope.SetActive(false);
  scope.transform().SetParent(rig.transform());
  player->fpsModObject = scope;
  player->isGunControl = true;
  SceneObject pivot = SceneObject::Create("Pivot");
  pivot.transform().SetParent(scope.transform());
  SceneObject view = SceneObject::Create("Scope camera");
  view.transform().SetParent(pivot.transform());
  auto* camera = view.AddComponent<engine::render::Camera>();
  auto* holder = scope.AddComponent<GunHanddle>();
  holder->FPScamera = camera;
  scope.AddComponent<FPSController>()->FPSmain = pivot;
  scope.AddComponent<engine::audio::SoundSource>()->setClip(std::make_shared<engine::audio::SoundClip>(5.0f, "Zoom"));
  scope.AddComponent<FPSInputController>();
  SceneObject gun = SceneObject::Create("Rifle");
  gun.transform().SetParent(scope.transform());
  auto* rifle = gun.AddComponent<Gun>();
  SceneObject point = SceneObject::Create("Shot point");
  point.transform().SetParent(gun.transform());
  rifle->shotPoint = point;
  scope.SetActive(true);
  SceneObject target = SceneObject::Create("Target");
  target.setLayer(3);
  target.transform().setPosition({0, 0, 50});
  target.AddComponent<engine::physics::BoxShape>();
  engine.input().SetTouches({{0, {540, 960}, {}, engine::TouchPhase::Began}});
  engine.RunFrame(kFrame);
}

void Drag(engine::Engine& engine, int frame) {
  float x = 400 + float(frame % 200);
  engine.input().SetTouches({{0, {x, 960}, {1, 0}, engine::TouchPhase::Moved}});
}

void RunHeld(benchmark::State& state, double heldSeconds) {
  bench_support::RegisterGameTypes();
  engine::Engine engine;
  BuildScene(engine);
  const int warmFrames = int(heldSeconds / kFrame);
  for (int frame = 0; frame < warmFrames; ++frame) {
    Drag(engine, frame);
    engine.RunFrame(kFrame);
  }
  int frame = warmFrames;
  for (auto _ : state) {
    Drag(engine, frame++);
    engine.RunFrame(kFrame);
  }
}

void BM_AimFrameWithTheTouchHeld(benchmark::State& state) { RunHeld(state, 1); }
BENCHMARK(BM_AimFrameWithTheTouchHeld)->Unit(benchmark::kMicrosecond);

void BM_AimFrameAfterTenMinutesHeld(benchmark::State& state) { RunHeld(state, 600); }
BENCHMARK(BM_AimFrameAfterTenMinutesHeld)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
