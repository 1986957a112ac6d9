/*
 * Tweens the content root's scale between 0 and 1 and keeps its object active for as long as the
 * tween runs.
 */
#include "game/ui/ScaleAnimation.h"

#include "platform/tween/Tweens.h"

namespace Rendal::Animations {

void ScaleAnimation::DeclareFields(engine::FieldList<ScaleAnimation>& fields) {
  fields.Base<IAnimation>()
      .Add("open", &ScaleAnimation::open)
      .Add("useTimeScale", &ScaleAnimation::useTimeScale)
      .Add("duration", &ScaleAnimation::duration)
      .Add("easeMode", &ScaleAnimation::easeMode);
}

void ScaleAnimation::Play(engine::Transform contentRoot, std::function<void()> onComplete) {
  if (open) {
    contentRoot.sceneObject().SetActive(true);
    // Set in the same call as the activation, so the content does not appear at full size first.
    contentRoot.setLocalScale({0, 0, 0});
  } else {
    contentRoot.setLocalScale({1, 1, 1});
  }
  const bool opening = open;
  engine::tween::Scale(contentRoot, opening ? 1.0f : 0.0f, duration)
      .SetEase(easeMode)
      .SetUnscaledTime(!useTimeScale)
      .OnComplete([contentRoot, opening, onComplete = std::move(onComplete)] {
        // The root may be gone when the tween ends, so it is tested first; onComplete runs either
        // way.
        if (!opening && contentRoot) contentRoot.sceneObject().SetActive(false);
        if (onComplete) onComplete();
      });
}

}  // namespace Rendal::Animations
