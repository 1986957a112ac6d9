/*
 * Gives a sound source one randomly drawn clip at start and refreshes its pitch in every frame
 * after that. OnStart hands the source over to OnUpdate through audiosource.
 */
#include "game/gameplay/kit/AsSoundOnHit.h"

#include "game/gameplay/kit/PitchFollow.h"

void AsSoundOnHit::OnStart() {
  auto* source = FindComponent<engine::audio::SoundSource>();
  // AnyOf must not be given an empty list, so this return has to come before the draw.
  if (!source || sounds.empty()) return;
  audiosource = source;
  kit::FollowTimeScale(*source);
  source->setSpatialBlend(1);
  source->setClip(kit::AnyOf(sounds));
}

void AsSoundOnHit::OnUpdate() {
  if (engine::audio::SoundSource* source = audiosource.get(); source && !sounds.empty()) kit::FollowTimeScale(*source);
}

void AsSoundOnHit::DeclareFields(engine::FieldList<AsSoundOnHit>& fields) {
  fields.Add("audiosource", &AsSoundOnHit::audiosource);
  fields.Add(
      "sounds", [](const AsSoundOnHit& script) { return kit::ClipRefs(script.sounds); },
      [](AsSoundOnHit& script, std::vector<engine::AssetRef<engine::audio::SoundClip>> refs) { script.sounds = kit::Clips(refs); });
}
