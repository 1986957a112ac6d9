#include "game/gameplay/kit/PitchFollow.h"

namespace kit {

std::vector<engine::AssetRef<engine::audio::SoundClip>> ClipRefs(const std::vector<std::shared_ptr<engine::audio::SoundClip>>& clips) {
  std::vector<engine::AssetRef<engine::audio::SoundClip>> refs;
  for (const auto& clip : clips) {
    if (!clip) refs.emplace_back();
    else if (clip->path().empty()) refs.emplace_back(clip);
    else refs.emplace_back(clip->path());
  }
  return refs;
}

std::vector<std::shared_ptr<engine::audio::SoundClip>> Clips(const std::vector<engine::AssetRef<engine::audio::SoundClip>>& refs) {
  std::vector<std::shared_ptr<engine::audio::SoundClip>> clips;
  for (const auto& ref : refs) clips.push_back(ref.get());
  return clips;
}

}  // namespace kit
