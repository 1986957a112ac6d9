#pragma once
// ShellDrop: a shell casing that sounds where it lands. On every collision it plays one of
// `Sounds` once through its object's sound source (over whatever plays) and spawns a copy of
// `ParticleHit` at the shell's pose, gone 3 s of game time later. Its pitch follows the time scale
// (at least 0.5). Without clips it takes no source and plays nothing, but still spawns the effect.

#include <memory>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/ObjectFile.h"
#include "platform/physics/ContactEvents.h"

class ShellDrop : public engine::Component, public engine::physics::ContactReceiver {
 public:
  static constexpr double kEffectLifetime = 3;

  engine::Ref<engine::audio::SoundSource> audiosource;
  engine::AssetRef<engine::ObjectFile> ParticleHit;
  std::vector<std::shared_ptr<engine::audio::SoundClip>> Sounds;
  static void DeclareFields(engine::FieldList<ShellDrop>& fields);

  void OnCollisionStarted(const engine::physics::CollisionContact& contact) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
