// The budget of scene state: one frame in which 2,000 renderers, 50 particle effects and 30 sound
// sources change state, with the frame that carries the change.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"

namespace {

using namespace engine;

// Each frame: every renderer's own material gets a new colour and a tenth of the renderers turn
// on or off; half the particle effects start and the other half stop; every sound source starts
// its clip again and plays a one-shot over it. A camera with one image step looks at it all.
void BM_FrameOfChangingSceneState(benchmark::State& state) {
  Engine engine;
  auto mesh = std::make_shared<render::Mesh>();
  mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  auto shared = std::make_shared<render::Material>();
  std::vector<render::PlainRenderer*> renderers;
  for (int i = 0; i < 2000; ++i) {
    SceneObject object = SceneObject::Create("Prop");
    object.transform().setPosition({float(i % 50), 0, float(i / 50)});
    object.AddComponent<render::MeshHolder>()->setMesh(mesh);
    auto* renderer = object.AddComponent<render::PlainRenderer>();
    renderer->setSharedMaterial(shared);
    renderers.push_back(renderer);
  }
  std::vector<render::ParticleEffect*> effects;
  for (int i = 0; i < 50; ++i) effects.push_back(SceneObject::Create("Sparks").AddComponent<render::ParticleEffect>());
  auto clip = std::make_shared<audio::SoundClip>(0.5f, "Shot");
  std::vector<audio::SoundSource*> sources;
  for (int i = 0; i < 30; ++i) {
    auto* source = SceneObject::Create("Speaker").AddComponent<audio::SoundSource>();
    source->setClip(clip);
    sources.push_back(source);
  }
  auto* camera = SceneObject::Create("Camera").AddComponent<render::Camera>();
  ScopedConnection step = camera->AddImageStep([](render::CameraImage& image) { image.PassUnchanged(); });
  engine.RunFrame(1.0 / 60);

  int frame = 0;
  for (auto _ : state) {
    ++frame;
    const float shade = float(frame % 100) / 100;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      renderers[i]->OwnMaterial()->setColor({shade, shade, shade, 1});
      if (i % 10 == std::size_t(frame % 10)) renderers[i]->setEnabled(!renderers[i]->enabled());
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
      if ((i + std::size_t(frame)) % 2 == 0) {
        effects[i]->Play();
      } else {
        effects[i]->Stop();
      }
    }
    for (audio::SoundSource* source : sources) {
      source->Play();
      source->PlayOnce(clip);
    }
    engine.RunFrame(1.0 / 60);
  }
  state.SetLabel("budget 0.2 ms");
}
BENCHMARK(BM_FrameOfChangingSceneState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
