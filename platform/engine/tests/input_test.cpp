/*
 * Checks what Input reports after the engine's input state has been fed and a frame has run. The
 * main test drives one engine through a sequence of mouse and touch steps and compares the pointer
 * and its two axes after each. The other two cover the multi-touch switch and the screen size,
 * which both take effect without a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace engine {
namespace {

// The primary pointer frame by frame: a touch wins over the mouse; the axes follow its movement.
TEST(Input, ThePrimaryPointerIsTheFirstTouchElseTheMouse) {
  Engine engine;
  InputState& input = engine.input();
  // The two factors differ, so swapped axes would show. An axis is the pointer's delta times its
  // factor: a move of (100, 50) reads as 50 and 100.
  input.SetAxisSensitivity(Input::kPointerAxisX, 0.5f);
  input.SetAxisSensitivity(Input::kPointerAxisY, 2.0f);

  struct Frame {
    const char* what;
    std::vector<Touch> touches;  // fed before the frame; empty: nothing fed
    bool feedTouches;
    Vector2 mouse;
    int mouseButton;  // +1 press, -1 release, 0 nothing
    Pointer expected;
    float axisX, axisY;
  };
  // The rows build on each other, since all run on one engine. The first delta is (100, 50)
  // because the mouse starts at zero. The mouse button pressed in the second row stays down
  // beneath the touch, so its release is seen only in the last row. When the touch begins, the
  // mouse moves from 110 to 120, yet the axes read 0: they follow the touch.
  const std::vector<Frame> frames = {
      {"mouse moves, no button", {}, false, {100, 50}, 0, {false, false, false, {100, 50}, {100, 50}}, 50, 100},
      {"mouse pressed", {}, false, {110, 50}, +1, {true, true, false, {110, 50}, {10, 0}}, 5, 0},
      {"mouse held still", {}, false, {110, 50}, 0, {true, false, false, {110, 50}, {0, 0}}, 0, 0},
      {"a touch wins over the mouse", {{0, {300, 400}, {0, 0}, TouchPhase::Began}, {1, {900, 900}, {5, 5}, TouchPhase::Began}},
       true, {120, 50}, 0, {true, true, false, {300, 400}, {0, 0}}, 0, 0},
      {"the touch moves", {{0, {310, 396}, {10, -4}, TouchPhase::Moved}}, true, {120, 50}, 0,
       {true, false, false, {310, 396}, {10, -4}}, 5, -8},
      {"the touch stands still", {}, false, {120, 50}, 0, {true, false, false, {310, 396}, {0, 0}}, 0, 0},
      {"the touch ends", {{0, {310, 396}, {0, 0}, TouchPhase::Ended}}, true, {120, 50}, 0,
       {false, false, true, {310, 396}, {0, 0}}, 0, 0},
      {"back to the mouse, released", {}, false, {120, 50}, -1, {false, false, true, {120, 50}, {0, 0}}, 0, 0},
  };
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.what);
    // Without a new feed the last touches stay, now with no movement; the row where the touch
    // stands still relies on this.
    if (frame.feedTouches) input.SetTouches(frame.touches);
    input.SetMousePosition(frame.mouse);
    if (frame.mouseButton > 0) input.PressMouseButton(0);
    if (frame.mouseButton < 0) input.ReleaseMouseButton(0);
    engine.RunFrame(0.02);
    Pointer pointer = Input::primaryPointer();
    EXPECT_EQ(pointer.held, frame.expected.held);
    EXPECT_EQ(pointer.pressed, frame.expected.pressed);
    EXPECT_EQ(pointer.released, frame.expected.released);
    EXPECT_EQ(pointer.position, frame.expected.position);
    EXPECT_EQ(pointer.delta, frame.expected.delta);
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::kPointerAxisX), frame.axisX);
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::kPointerAxisY), frame.axisY);
  }
  // An axis that nobody has set up reads 0.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST(Input, WithMultiTouchOffOnlyTheFirstTouchIsSeen) {
  Engine engine;
  engine.input().SetTouches({{0, {1, 1}, {}, TouchPhase::Began}, {1, {2, 2}, {}, TouchPhase::Began}});
  engine.RunFrame(0.02);
  EXPECT_EQ(Input::touchCount(), 2);
  // Applies to touches already fed: the same frame's two touches now count as one.
  Input::setMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // The hidden second touch is out of range, just as if it were not there.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST(Input, TheScreenSizeIsTheEnginesAndNeverNegative) {
  Engine engine;
  EXPECT_EQ(Application::screenWidth(), 1080);
  EXPECT_EQ(Application::screenHeight(), 1920);
  // A negative size becomes 0, while the valid width beside it is kept.
  Application::setScreenSize(800, -5);
  EXPECT_EQ(Application::screenWidth(), 800);
  EXPECT_EQ(Application::screenHeight(), 0);
}

}  // namespace
}  // namespace engine
