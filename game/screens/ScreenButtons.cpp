/*
 * Drives the two looping or one-shot effects on result-screen buttons with tweens on unscaled
 * time. SetPulsing first clears what an earlier call left running, then starts the new pulse if
 * asked, so it can be called again whenever the button's state changes.
 */
#include "game/screens/ScreenButtons.h"

#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace Screens {
namespace {

constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseScale = 1.2f;
constexpr float kPopSeconds = 0.1f;
constexpr engine::Color kPulseStart{0.75f, 0.75f, 0.75f, 1};

}  // namespace

void SetPulsing(engine::ui::Button* button, engine::Transform container, bool on, engine::Color pulseTo,
                engine::Color stoppedOn, engine::Color stoppedOff) {
  engine::ui::Graphic* graphic = button ? button->targetGraphic() : nullptr;
  // The container's tween is the sign that a pulse is running, so calls for one button have to
  // pass the same container. If none runs, switching off leaves the colour alone and changes just
  // the button's usability.
  if (container && engine::tween::IsTweening(container)) {
    if (graphic) graphic->setColor(on ? stoppedOn : stoppedOff);
    container.setLocalScale({1, 1, 1});
    engine::tween::Kill(container);
    if (graphic) engine::tween::Kill(graphic);
  }
  // The loops have no end of their own; a later call has to kill them. The scale reaches 1.2 after
  // 0.5 s and is back at 1 after 1 s.
  if (on) {
    if (graphic) {
      graphic->setColor(kPulseStart);
      engine::tween::Color(graphic, pulseTo, kPulseSeconds)
          .SetEase(engine::tween::Ease::InOutSine)
          .SetLoops(-1, engine::tween::LoopType::Yoyo)
          .SetUnscaledTime();
    }
    if (container) {
      container.setLocalScale({1, 1, 1});
      engine::tween::Scale(container, kPulseScale, kPulseSeconds)
          .SetEase(engine::tween::Ease::InOutSine)
          .SetLoops(-1, engine::tween::LoopType::Yoyo)
          .SetUnscaledTime();
    }
  }
  if (button) button->setInteractable(on);
}

void PopIn(engine::SceneObject object) {
  if (!object) return;
  object.SetActive(true);
  engine::Transform place = object.transform();
  // Zero is the tween's starting point. OutBack carries the scale a little past 1 before it
  // settles there.
  place.setLocalScale({0, 0, 0});
  engine::tween::Scale(place, 1.0f, kPopSeconds).SetEase(engine::tween::Ease::OutBack).SetUnscaledTime();
}

}  // namespace Screens
