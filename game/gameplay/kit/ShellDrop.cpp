#include "game/gameplay/kit/ShellDrop.h"

#include "game/gameplay/kit/PitchFollow.h"

void ShellDrop::OnStart() {
  auto* source = FindComponent<engine::audio::SoundSource>();
  if (source && !Sounds.empty()) audiosource = source;
}

void ShellDrop::OnUpdate() {
  if (engine::audio::SoundSource* source = audiosource.get(); source && !Sounds.empty()) kit::FollowTimeScale(*source);
}

void ShellDrop::OnCollisionStarted(const engine::physics::CollisionContact&) {
  if (engine::audio::SoundSource* source = audiosource.get(); source && !Sounds.empty()) {
    source->PlayOnce(kit::AnyOf(Sounds));
  }
  if (std::shared_ptr<engine::ObjectFile> effect = ParticleHit.get()) {
    engine::SceneObject copy = engine::Instantiate(*effect, transform().position(), transform().rotation());
    engine::SceneObject::Destroy(copy, kEffectLifetime);
  }
}

void ShellDrop::DeclareFields(engine::FieldList<ShellDrop>& fields) {
  fields.Add("audiosource", &ShellDrop::audiosource);
  fields.Add("ParticleHit", &ShellDrop::ParticleHit);
  fields.Add(
      "Sounds", [](const ShellDrop& script) { return kit::ClipRefs(script.Sounds); },
      [](ShellDrop& script, std::vector<engine::AssetRef<engine::audio::SoundClip>> refs) { script.Sounds = kit::Clips(refs); });
}
