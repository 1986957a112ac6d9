#pragma once
// AsSoundOnHit: picks one of `sounds` as its object's sound source's clip when it starts, makes
// the source fully positional and keeps its pitch with the time scale (at least 0.5). It starts no
// playback: the source's own settings do. Without clips it takes no source at all.

#include <memory>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AsSoundOnHit : public engine::Component {
 public:
  engine::Ref<engine::audio::SoundSource> audiosource;
  std::vector<std::shared_ptr<engine::audio::SoundClip>> sounds;
  static void DeclareFields(engine::FieldList<AsSoundOnHit>& fields);

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
