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
#include <utility>

namespace engine {
template <class E>
struct EnumNames;  // Fields.h: lets data files name an enum's values
}  // namespace engine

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

// Fields of type Ease read "OutBack" as well as the number.
template <>
struct engine::EnumNames<engine::tween::Ease> {
  using Ease = engine::tween::Ease;
  static constexpr std::pair<Ease, std::string_view> values[] = {
      {Ease::Linear, "Linear"},
      {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
      {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
      {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
      {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
      {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
      {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
  };
};
