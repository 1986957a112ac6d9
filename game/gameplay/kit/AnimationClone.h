#pragma once
// AnimationClone: an animation that mirrors another (`Source`): its default clip is the source's,
// and while the source plays, so does it.

#include "platform/anim/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class AnimationClone : public engine::Component {
 public:
  engine::Ref<engine::anim::Animation> Source;
  static void DeclareFields(engine::FieldList<AnimationClone>& fields) { fields.Add("Source", &AnimationClone::Source); }

 protected:
  void OnStart() override { CopyClip(); }
  void OnUpdate() override;

 private:
  engine::anim::Animation* CopyClip();
};
