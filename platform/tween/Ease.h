#pragma once
// Easing curves: how a tween's progress (0..1 of its time) becomes progress of its value.
//
//   float shown = tween::Evaluate(tween::Ease::OutBack, 0.5f);   // past halfway, and overshooting near the end
//
// Each family comes in, out and in-out: "in" starts slowly, "out" ends slowly. Back overshoots
// (goes past the end, or before the start for "in"), Elastic swings about the end, Bounce drops
// onto it. Every curve gives 0 at 0 and 1 at 1.

#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The curve's value at `t` (taken as 0..1; values outside are clamped).
float Evaluate(Ease ease, float t);

// "OutBack" <-> Ease::OutBack, for data files. Unknown names give none.
std::string_view ToString(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween
