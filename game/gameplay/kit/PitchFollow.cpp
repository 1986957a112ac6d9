/*
 * Converts between loaded clips and asset references, so that scripts can offer clip lists as
 * fields. ClipRefs serves reading and Clips writing; both keep order and length, with an empty
 * entry for a missing clip.
 */
#include "game/gameplay/kit/PitchFollow.h"

namespace kit {

engine::AssetRef<engine::audio::SoundClip> ClipRef(const std::shared_ptr<engine::audio::SoundClip>& clip) {
  if (!clip) return {};
  // A clip without a path cannot be named by one, so the reference is made from the clip itself.
  if (clip->path().empty()) return engine::AssetRef<engine::audio::SoundClip>(clip);
  return engine::AssetRef<engine::audio::SoundClip>(clip->path());
}

std::vector<engine::AssetRef<engine::audio::SoundClip>> ClipRefs(const std::vector<std::shared_ptr<engine::audio::SoundClip>>& clips) {
  std::vector<engine::AssetRef<engine::audio::SoundClip>> refs;
  for (const auto& clip : clips) refs.push_back(ClipRef(clip));
  return refs;
}

std::vector<std::shared_ptr<engine::audio::SoundClip>> Clips(const std::vector<engine::AssetRef<engine::audio::SoundClip>>& refs) {
  std::vector<std::shared_ptr<engine::audio::SoundClip>> clips;
  for (const auto& ref : refs) clips.push_back(ref.get());
  return clips;
}

}  // namespace kit
