/*
 * Makes tweens that drive one number or a colour of a UI widget. The public functions differ only
 * in the two small lambdas that copy the property into and out of the track's floats; one template
 * checks the widget, wraps it in a handle and gives the track to the runner.
 */
#include "platform/tween/UiTweens.h"

#include "platform/tween/detail/TweenRunner.h"

namespace engine::tween {
namespace {

using detail::Track;
using detail::Values;

// A tween of `count` numbers of a widget, read and written through the widget's handle so that
// nothing is touched once it is gone.
template <class W, class Read, class Write>
Tween WidgetTween(W* widget, int count, Values end, float duration, Read read, Write write) {
  detail::TweenRunner* runner = detail::TweenRunner::Current();
  // Both checks end in a dead handle, so a caller may pass a null widget or call without an
  // engine.
  if (!widget || !runner) return {};
  Ref<W> handle(widget);
  Track track;
  track.count = count;
  track.end = end;
  track.read = [handle, read](Values& v) {
    // When the widget is gone, `v` keeps what it held.
    if (W* w = handle.get()) read(*w, v);
  };
  track.write = [handle, write](const Values& v) {
    if (W* w = handle.get()) write(*w, v);
  };
  return runner->Make(widget, std::move(track), duration);
}

}  // namespace

// The braces around `alpha` fill only the first of the four floats; the others become zero and a
// count of 1 leaves them out.
Tween Fade(ui::WidgetGroup* group, float alpha, float duration) {
  return WidgetTween(
      group, 1, {alpha}, duration, [](ui::WidgetGroup& g, Values& v) { v[0] = g.alpha(); },
      [](ui::WidgetGroup& g, const Values& v) { g.setAlpha(v[0]); });
}

Tween Fade(ui::Graphic* graphic, float alpha, float duration) {
  return WidgetTween(
      graphic, 1, {alpha}, duration, [](ui::Graphic& g, Values& v) { v[0] = g.alpha(); },
      [](ui::Graphic& g, const Values& v) { g.setAlpha(v[0]); });
}

// In this namespace the name Color means this function, which hides the colour type, so the type
// is written engine::Color.
Tween Color(ui::Graphic* graphic, engine::Color to, float duration) {
  return WidgetTween(
      graphic, 4, {to.r, to.g, to.b, to.a}, duration,
      [](ui::Graphic& g, Values& v) {
        engine::Color c = g.color();
        v = {c.r, c.g, c.b, c.a};
      },
      [](ui::Graphic& g, const Values& v) { g.setColor({v[0], v[1], v[2], v[3]}); });
}

Tween FillAmount(ui::Image* image, float to, float duration) {
  return WidgetTween(
      image, 1, {to}, duration, [](ui::Image& i, Values& v) { v[0] = i.fillAmount(); },
      [](ui::Image& i, const Values& v) { i.setFillAmount(v[0]); });
}

Tween Value(ui::Slider* slider, float to, float duration) {
  return WidgetTween(
      slider, 1, {to}, duration, [](ui::Slider& s, Values& v) { v[0] = s.value(); },
      [](ui::Slider& s, const Values& v) { s.setValue(v[0]); });
}

}  // namespace engine::tween
