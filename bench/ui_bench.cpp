// The budgets of widgets, tweens and animation: 10,000 running tweens advanced in one frame, and
// one frame of a screen with 200 widgets and 50 tweens.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;

// 10,000 endless position tweens, one per object: one frame.
void BM_FrameWith10kTransformTweens(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    SceneObject object = SceneObject::Create("Mover");
    tween::LocalMove(object.transform(), {float(i), 1, 0}, 2).SetLoops(-1, tween::LoopType::Yoyo);
  }
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_FrameWith10kTransformTweens)->Unit(benchmark::kMicrosecond);

// 10,000 endless value tweens through a getter and a setter, on real time: one frame.
void BM_FrameWith10kValueTweens(benchmark::State& state) {
  Engine engine;
  std::vector<float> values(10000);
  for (float& value : values) {
    tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1)
        .SetEase(tween::Ease::InOutSine)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetUnscaledTime();
  }
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  benchmark::DoNotOptimize(values.data());
  state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_FrameWith10kValueTweens)->Unit(benchmark::kMicrosecond);

// A screen: a canvas of 20 rows laid out by row groups, each row a background image with a
// button, an icon and a label inside and seven more images (200 widgets in all), 50 tweens
// pulsing, fading and recolouring some of them, and an animator opening the screen.
void BM_ScreenFrameWith200WidgetsAnd50Tweens(benchmark::State& state) {
  Engine engine;
  SceneObject root = SceneObject::Create("Canvas");
  root.AddComponent<ui::Canvas>()->SetScreenSize({1080, 1920});
  root.AddComponent<ui::WidgetGroup>();
  auto add = [](SceneObject parent, const char* name, Vector2 size) {
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent(parent.transform(), false);
    auto* rect = object.AddComponent<ui::RectTransform>();
    rect->setSizeDelta(size);
    return object;
  };
  std::vector<SceneObject> widgets;
  for (int row = 0; row < 20; ++row) {
    SceneObject line = add(root, "Row", {1000, 90});
    line.AddComponent<ui::Image>();
    line.AddComponent<ui::HorizontalLayoutGroup>()->setSpacing(8);
    widgets.push_back(line);
    SceneObject button = add(line, "Button", {200, 80});
    button.AddComponent<ui::Button>()->setTargetGraphic(button.AddComponent<ui::Image>());
    widgets.push_back(button);
    SceneObject label = add(line, "Label", {300, 80});
    label.AddComponent<ui::Text>()->setText("Level <b>12</b>");
    widgets.push_back(label);
    for (int i = 0; i < 7; ++i) {
      SceneObject icon = add(line, "Icon", {60, 60});
      icon.AddComponent<ui::Image>();
      widgets.push_back(icon);
    }
  }
  for (int i = 0; i < 50; ++i) {
    SceneObject widget = widgets[std::size_t(i * 4)];
    switch (i % 3) {
      case 0:
        tween::Scale(widget.transform(), 1.2f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo).SetUnscaledTime();
        break;
      case 1:
        tween::Fade(widget.FindComponent<ui::Graphic>(), 0.2f, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
        break;
      default:
        tween::Color(widget.FindComponent<ui::Graphic>(), {0, 1, 0, 1}, 0.5f).SetLoops(-1, tween::LoopType::Yoyo);
        break;
    }
  }
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->states.push_back({"Idle", "", 1, 1, true, {}});
  root.AddComponent<anim::Animator>()->setController(controller);
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) engine.RunFrame(1.0 / 60);
  state.SetLabel("budget 100 us");
}
BENCHMARK(BM_ScreenFrameWith200WidgetsAnd50Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
