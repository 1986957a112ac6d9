/*
 * Steps a real engine through whole frames to see tweens change widgets, and evaluates the easing
 * curves directly. The curve tests cover exact end points, names that parse back to the same
 * curve, a few hand-worked values, and loading a curve from JSON by name or by number.
 */
#include "platform/tween/UiTweens.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/tween/Ease.h"

namespace engine::tween {
namespace {

TEST(UiTweens, WidgetsFadeAndRecolourAndAreTheirTweensTargets) {
  Engine engine;
  // Puts the limit on a frame's time step well above the half-second frames used below.
  Time::setMaximumDeltaTime(10);
  SceneObject overlay = SceneObject::Create("Fade");
  auto* group = overlay.AddComponent<ui::WidgetGroup>();
  group->setAlpha(0);
  auto* image = overlay.AddComponent<ui::Image>();
  bool faded = false;
  Fade(group, 1, 1).SetEase(Ease::Linear).SetUnscaledTime().OnComplete([&] { faded = true; });
  Color(image, {0, 1, 0, 1}, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  engine.RunFrame(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  // A graphic's colour starts white, so red runs from 1 to 0 and stands at 0.5 halfway.
  EXPECT_FLOAT_EQ(image->color().r, 0.5f);
  EXPECT_TRUE(IsTweening(image));
  EXPECT_TRUE(IsTweening(group));
  EXPECT_FALSE(IsTweening(overlay));  // the object is not the target of its widgets' tweens
  engine.RunFrame(0.5);
  EXPECT_TRUE(faded);
  // The endless yoyo is still running after its first second, so there is one tween left to kill.
  EXPECT_EQ(Kill(image), 1);
  EXPECT_FALSE(Fade(static_cast<ui::Graphic*>(nullptr), 1, 1).IsActive());
}

TEST(Ease, CurvesStartAndEndExactlyAndHaveTheirShapes) {
  // Relies on the enumerators running without gaps from 0 to InOutBounce; a curve added after that
  // one would go unchecked.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    Ease ease = Ease(i);
    SCOPED_TRACE(std::string(ToString(ease)));
    EXPECT_EQ(Evaluate(ease, 0), 0);
    EXPECT_EQ(Evaluate(ease, 1), 1);
    EXPECT_EQ(ParseEase(ToString(ease)), ease);
  }
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  // InOutQuint at 0.25 is 16 * 0.25^5 = 0.015625, and OutCubic at 0.5 is 1 - 0.5^3 = 0.875.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},    {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.ease)));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  // Names match by exact case.
  EXPECT_FALSE(ParseEase("outback"));
}

// A setting that names its ease, as the screens' opening animations do.
struct Opening {
  // The default differs from both curves loaded below, so a load that wrote nothing would be
  // noticed.
  Ease easeMode = Ease::OutBack;
  static void DeclareFields(FieldList<Opening>& fields) { fields.Add("easeMode", &Opening::easeMode); }
};

TEST(Ease, DataFilesNameTheCurve) {
  Opening opening;
  std::string problem;
  ASSERT_TRUE(FieldsOf<Opening>().Load(opening, Json::parse(R"({"easeMode": "InOutSine"})"), &problem)) << problem;
  EXPECT_EQ(opening.easeMode, Ease::InOutSine);
  ASSERT_TRUE(FieldsOf<Opening>().Load(opening, Json::parse(R"({"easeMode": 0})"), &problem)) << problem;
  EXPECT_EQ(opening.easeMode, Ease::Linear);
}

}  // namespace
}  // namespace engine::tween
