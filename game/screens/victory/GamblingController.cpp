/*
 * Runs the sweep, the stop and the pick of the multiplier bar. While spinState is true, Loop looks
 * at the slider each frame and starts a linear tween to the far end whenever none is running.
 * SpinComplete clears that flag, freezes the slider, turns its value into a zone and a multiplier,
 * and hands over to SelectAnimation, which lights the zone. ResetMachine has to come before
 * another sweep, because it clears the pick and raises spinState again; Run does both the reset
 * and the start of the loop.
 */
#include "game/screens/victory/GamblingController.h"

#include "game/screens/victory/VictoryView.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr engine::Color kOrange{1, 0.49019608f, 0, 1};
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kCursorMin = 0;
constexpr float kCursorMax = 100;
constexpr float kPunchSeconds = 1;

void Paint(engine::SceneObject zone, engine::Color colour) {
  if (!zone) return;
  if (auto* image = zone.FindComponent<engine::ui::Image>()) image->setColor(colour);
}

void MoveUnder(engine::SceneObject zone, engine::SceneObject parent) {
  if (zone && parent) zone.transform().SetParent(parent.transform(), false);
}

}  // namespace

void GamblingController::DeclareFields(engine::FieldList<GamblingController>& fields) {
  fields.Add("fakeObject", &GamblingController::fakeObject)
      .Add("rootObject", &GamblingController::rootObject)
      .Add("x25L_img", &GamblingController::x25L_img)
      .Add("x25R_img", &GamblingController::x25R_img)
      .Add("x2L_img", &GamblingController::x2L_img)
      .Add("x2R_img", &GamblingController::x2R_img)
      .Add("x3_img", &GamblingController::x3_img)
      .Add("mainCursor", &GamblingController::mainCursor)
      .Add("spinState", &GamblingController::spinState)
      .Add("x2_LbetweenValue", &GamblingController::x2_LbetweenValue)
      .Add("x25_LbetweenValue", &GamblingController::x25_LbetweenValue)
      .Add("x3_betweenValue", &GamblingController::x3_betweenValue)
      .Add("x25_RbetweenValue", &GamblingController::x25_RbetweenValue)
      .Add("speedSpin", &GamblingController::speedSpin)
      .Add("rewardCount", &GamblingController::rewardCount);
}

void GamblingController::SetCursor(float value) {
  if (auto* cursor = mainCursor.get()) cursor->setValue(value);
}

// Looks for the popup above the bar to read showGampling, so that flag must be set before this is
// called; the early return leaves the loop unstarted.
void GamblingController::Run() {
  auto* victory = sceneObject().FindComponentInParent<Views::VictoryView>(true);
  if (!victory || !victory->showGampling) {
    sceneObject().SetActive(false);
    return;
  }
  ResetMachine();
  spinState = true;
  SetCursor(kCursorMin);
  RewardUIColorControl(true);
  // A second Run while the bar sweeps ends the old loop first, or two loops would drive one
  // slider.
  StopRoutine(loop_);
  // No routine runs under a hidden screen: the bar's own start sweeps when it first shows.
  if (sceneObject().activeInHierarchy()) loop_ = StartRoutine(Loop());
}

void GamblingController::ResetMachine() {
  RewardUIColorControl(true);
  SetCursor(kCursorMin);
  selectRewardCount = Spin::none;
  spinState = true;
  for (engine::SceneObject zone : {x2L_img, x25L_img, x3_img, x25R_img, x2R_img}) {
    if (zone) zone.transform().setLocalScale({1, 1, 1});
  }
  rewardCount = 2;
  // Local positions under rootObject, so this follows the RewardUIColorControl call above, which
  // moves the zones back there. The layout mirrors around x3: 165 and 320 to either side.
  const std::pair<engine::SceneObject, float> places[] = {
      {x2L_img, -320}, {x25L_img, -165}, {x3_img, 0}, {x25R_img, 165}, {x2R_img, 320}};
  for (const auto& [zone, x] : places) {
    if (zone) zone.transform().setLocalPosition({x, 10, 0});
  }
}

void GamblingController::RewardUIColorControl(bool state) {
  if (state) {
    Paint(x2L_img, kOrange);
    Paint(x2R_img, kOrange);
    Paint(x25L_img, kYellow);
    Paint(x25R_img, kYellow);
    Paint(x3_img, kGreen);
    for (engine::SceneObject zone : {x2R_img, x25R_img, x3_img, x25L_img, x2L_img}) MoveUnder(zone, rootObject);
  } else {
    for (engine::SceneObject zone : {x3_img, x2R_img, x2L_img, x25R_img, x25L_img}) {
      Paint(zone, kGrey);
      MoveUnder(zone, fakeObject);
    }
  }
}

engine::Routine GamblingController::Loop() {
  while (spinState) {
    if (auto* cursor = mainCursor.get()) {
      engine::tween::Play(cursor);
      // One sweep at a time: a new one starts only once the last has reached its end.
      if (!engine::tween::IsTweening(cursor)) {
        // Here -1 means neither end: a slider resting at 40 gets no new sweep, so a start needs
        // the cursor at 0 or 100. At 0 the target is 100, at 100 it is 0.
        const float to = cursor->value() <= kCursorMin ? kCursorMax : cursor->value() >= kCursorMax ? kCursorMin : -1;
        if (to >= 0) {
          engine::tween::Value(cursor, to, speedSpin).SetEase(engine::tween::Ease::Linear).SetUnscaledTime();
        }
      }
    }
    co_await engine::NextFrame();
  }
}

void GamblingController::SpinComplete() {
  spinState = false;
  StopRoutine(loop_);
  auto* cursor = mainCursor.get();
  if (cursor) {
    // The tween must end before the value is read, or the cursor would move on past the zone that
    // was picked.
    engine::tween::Pause(cursor);
    engine::tween::Kill(cursor);
  }
  // Without a slider the value counts as 0, which with the default bounds is the left x2.
  const float value = cursor ? cursor->value() : kCursorMin;
  const auto bound = [](int upper) { return static_cast<float>(upper); };
  // The chain relies on bounds that rise from left to right. With the defaults 20, 40, 60 and 80,
  // a value of 39.9 gives x2.5 and 40 gives x3.
  if (value >= kCursorMin && value < bound(x2_LbetweenValue)) {
    selectRewardCount = Spin::x2L;
    rewardCount = 2;
  } else if (value >= bound(x2_LbetweenValue) && value < bound(x25_LbetweenValue)) {
    selectRewardCount = Spin::x25L;
    rewardCount = 2.5f;
  } else if (value >= bound(x25_LbetweenValue) && value < bound(x3_betweenValue)) {
    selectRewardCount = Spin::x3;
    rewardCount = 3;
  } else if (value >= bound(x3_betweenValue) && value < bound(x25_RbetweenValue)) {
    selectRewardCount = Spin::x25R;
    rewardCount = 2.5f;
  } else if (value >= bound(x25_RbetweenValue) && value <= kCursorMax) {
    selectRewardCount = Spin::x2R;
    rewardCount = 2;
  }
  SelectAnimation();
}

void GamblingController::SelectAnimation() {
  RewardUIColorControl(false);
  engine::SceneObject picked;
  int pulses = 1;
  switch (selectRewardCount) {
    case Spin::x2L:
      picked = x2L_img;
      rewardCount = 2;
      break;
    case Spin::x25L:
      picked = x25L_img;
      break;
    case Spin::x3:
      picked = x3_img;
      pulses = 3;
      break;
    case Spin::x25R:
      picked = x25R_img;
      break;
    case Spin::x2R:
      picked = x2R_img;
      break;
    case Spin::none:
      return;
  }
  if (!picked) return;
  MoveUnder(picked, rootObject);
  Paint(picked, kGreen);
  // Each pulse lasts one second, so x3 takes three in all and the others one. Unscaled time keeps
  // it moving while the game is paused.
  engine::tween::PunchScale(picked.transform(), {1, 1, 1}, kPunchSeconds, 1, 1).SetLoops(pulses).SetUnscaledTime();
}
