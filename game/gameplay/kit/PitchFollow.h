#pragma once
// The kit's sound scripts slow their sound with the game: a source's pitch follows the time scale,
// but never below 0.5.

#include <memory>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Time.h"

namespace kit {

inline void FollowTimeScale(engine::audio::SoundSource& source) {
  float pitch = float(engine::Time::timeScale());
  source.setPitch(pitch < 0.5f ? 0.5f : pitch);
}

// An element at an index drawn evenly from the list; the list must not be empty.
inline std::shared_ptr<engine::audio::SoundClip> AnyOf(const std::vector<std::shared_ptr<engine::audio::SoundClip>>& clips) {
  return clips[std::size_t(engine::RandomNumbers::Get().IntBetween(0, int(clips.size())))];
}

// Clip lists as fields: resource paths of sound clips.
std::vector<engine::AssetRef<engine::audio::SoundClip>> ClipRefs(const std::vector<std::shared_ptr<engine::audio::SoundClip>>& clips);
engine::AssetRef<engine::audio::SoundClip> ClipRef(const std::shared_ptr<engine::audio::SoundClip>& clip);
std::vector<std::shared_ptr<engine::audio::SoundClip>> Clips(const std::vector<engine::AssetRef<engine::audio::SoundClip>>& refs);

}  // namespace kit
