/*
 * Keeps the display's size, safe area and buffer factor in one DisplayState per engine, which each
 * call looks up again through EngineLocal.
 */
#include "platform/render/Display.h"

#include <algorithm>
#include <string>

#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"

namespace engine::render {
namespace {
struct DisplayState {
  Vector2 size = Display::kDefaultSize;
  bool safeAreaSet = false;
  DisplayArea safeArea;
  Vector2 bufferFactor{1, 1};
};
}  // namespace

Vector2 Display::size() { return EngineLocal<DisplayState>::Get().size; }

void Display::setSize(Vector2 pixels) {
  // A size of (0, 500) is stored as (1, 500), which keeps divisions by a side, as in
  // Camera::aspect, defined.
  EngineLocal<DisplayState>::Get().size = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

DisplayArea Display::safeArea() {
  const DisplayState& state = EngineLocal<DisplayState>::Get();
  // Until an area is set, the answer follows each setSize; once set, it stays as given even when
  // the size changes.
  return state.safeAreaSet ? state.safeArea : DisplayArea{{0, 0}, state.size};
}

void Display::setSafeArea(DisplayArea area) {
  DisplayState& state = EngineLocal<DisplayState>::Get();
  state.safeArea = area;
  state.safeAreaSet = true;
}

Vector2 Display::scalableBufferFactor() { return EngineLocal<DisplayState>::Get().bufferFactor; }

void Display::ResizeScalableBuffers(float widthFactor, float heightFactor) {
  Vector2& factor = EngineLocal<DisplayState>::Get().bufferFactor;
  factor = {std::clamp(widthFactor, 0.01f, 1.0f), std::clamp(heightFactor, 0.01f, 1.0f)};
  Log::Debug("Render", "Scalable buffers resized to " + std::to_string(factor.x) + " x " + std::to_string(factor.y));
}

}  // namespace engine::render
