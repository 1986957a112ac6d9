/*
 * Gives a casing its landing sound and hit effect. OnStart takes the sound source only if there
 * are clips, OnUpdate keeps its pitch current, and each new collision plays a clip and spawns an
 * effect that carries its own removal timer.
 */
#include "game/gameplay/kit/ShellDrop.h"

#include "game/gameplay/kit/PitchFollow.h"
#include "platform/engine/Routine.h"

namespace {

// Rides on a spawned effect and takes it away after its time, whatever becomes of the shell.
class RemoveLater : public engine::Component {
 public:
  explicit RemoveLater(double seconds) : seconds_(seconds) {}

 protected:
  void OnStart() override { StartRoutine(Remove(seconds_)); }

 private:
  engine::Routine Remove(double seconds) {
    // Counts game time, so at a time scale of 0.5 a 3 s life lasts 6 real seconds.
    co_await engine::WaitGameSeconds(seconds);
    engine::SceneObject::Destroy(sceneObject());
  }
  double seconds_;
};

}  // namespace

void ShellDrop::OnStart() {
  auto* source = FindComponent<engine::audio::SoundSource>();
  if (source && !Sounds.empty()) audiosource = source;
}

void ShellDrop::OnUpdate() {
  if (engine::audio::SoundSource* source = audiosource.get(); source && !Sounds.empty()) kit::FollowTimeScale(*source);
}

void ShellDrop::OnCollisionStarted(const engine::physics::CollisionContact&) {
  // Sounds is a public field and may have changed since OnStart, so it is tested again: AnyOf
  // needs at least one clip.
  if (engine::audio::SoundSource* source = audiosource.get(); source && !Sounds.empty()) {
    source->PlayOnce(kit::AnyOf(Sounds));
  }
  // An unset ParticleHit gives null, and the hit then spawns nothing.
  if (std::shared_ptr<engine::ObjectFile> effect = ParticleHit.get()) {
    engine::SceneObject copy = engine::Instantiate(*effect, transform().position(), transform().rotation());
    copy.AddComponent<RemoveLater>(kEffectLifetime);
  }
}

void ShellDrop::DeclareFields(engine::FieldList<ShellDrop>& fields) {
  fields.Add("audiosource", &ShellDrop::audiosource);
  fields.Add("ParticleHit", &ShellDrop::ParticleHit);
  fields.Add(
      "Sounds", [](const ShellDrop& script) { return kit::ClipRefs(script.Sounds); },
      [](ShellDrop& script, std::vector<engine::AssetRef<engine::audio::SoundClip>> refs) { script.Sounds = kit::Clips(refs); });
}
