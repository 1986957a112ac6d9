#pragma once
// Tweens of widgets: the fade of a widget group or a graphic (image, raw image, text), a
// graphic's colour, an image's fill and a slider's value. The widget is the tween's target.
//
//   tween::Fade(overlay, 1, 1.0f).SetDelay(delay).SetUnscaledTime().OnComplete(done);
//   tween::Color(button->targetGraphic(), {0, 1, 0, 1}, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
//
// A null widget gives a dead handle.

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace engine::tween {

Tween Fade(ui::WidgetGroup* group, float alpha, float duration);
Tween Fade(ui::Graphic* graphic, float alpha, float duration);
Tween Color(ui::Graphic* graphic, engine::Color to, float duration);
Tween FillAmount(ui::Image* image, float to, float duration);
Tween Value(ui::Slider* slider, float to, float duration);

}  // namespace engine::tween
