#include "platform/render/Display.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"

namespace engine::render {
namespace {
struct DisplayState {
  Vector2 size = Display::kDefaultSize;
  bool safeAreaSet = false;
  DisplayArea safeArea;
};
}  // namespace

Vector2 Display::size() { return EngineLocal<DisplayState>::Get().size; }

void Display::setSize(Vector2 pixels) {
  EngineLocal<DisplayState>::Get().size = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

DisplayArea Display::safeArea() {
  const DisplayState& state = EngineLocal<DisplayState>::Get();
  return state.safeAreaSet ? state.safeArea : DisplayArea{{0, 0}, state.size};
}

void Display::setSafeArea(DisplayArea area) {
  DisplayState& state = EngineLocal<DisplayState>::Get();
  state.safeArea = area;
  state.safeAreaSet = true;
}

}  // namespace engine::render
