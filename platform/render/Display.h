#pragma once
// The display the cameras draw on: its size in pixels, counted from the lower left corner. One per
// engine, 1080 x 1920 (a phone held upright) until set; tests and the window front end set it.
//
//   engine::render::Display::setSize({1920, 1080});
//   float width = engine::render::Display::size().x;
//   engine::render::Display::setSafeArea({{0, 80}, {1080, 1760}});   // below a notch, above a bar
//   engine::render::Display::ResizeScalableBuffers(0.9f, 0.9f);   // draw the scalable buffers at 90 %

#include "platform/base/Math.h"

namespace engine::render {

// A rectangle of the display in pixels from its lower left corner.
struct DisplayArea {
  Vector2 position;
  Vector2 size;
  friend bool operator==(DisplayArea, DisplayArea) = default;
};

class Display {
 public:
  static constexpr Vector2 kDefaultSize{1080, 1920};

  // The current engine's display size.
  static Vector2 size();
  // Each side is at least one pixel.
  static void setSize(Vector2 pixels);
  static float width() { return size().x; }
  static float height() { return size().y; }
  // The part of the display that nothing of the phone covers; the whole display until set.
  static DisplayArea safeArea();
  static void setSafeArea(DisplayArea area);

  // The factor the scalable render buffers are drawn at, in width and height, against the display
  // size: (1, 1) until resized. The window front end honours it; headless runs keep it as state.
  static Vector2 scalableBufferFactor();
  // Each factor is kept within 0.01 and 1. Logged at Debug level (tag "Render").
  static void ResizeScalableBuffers(float widthFactor, float heightFactor);
};

}  // namespace engine::render
