#include "game/gameplay/kit/AnimationClone.h"

engine::anim::Animation* AnimationClone::CopyClip() {
  auto* own = FindComponent<engine::anim::Animation>();
  engine::anim::Animation* source = Source.get();
  if (!own || !source) return nullptr;
  own->setClip(source->clip());
  return own;
}

void AnimationClone::OnUpdate() {
  engine::anim::Animation* own = CopyClip();
  // Started once while the source plays, not restarted every frame.
  if (own && Source->isPlaying() && !own->IsPlaying(own->clip())) own->Play();
}
