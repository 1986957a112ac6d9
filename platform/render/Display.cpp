#include "platform/render/Display.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"

namespace engine::render {
namespace {
struct DisplayState {
  Vector2 size = Display::kDefaultSize;
};
}  // namespace

Vector2 Display::size() { return EngineLocal<DisplayState>::Get().size; }

void Display::setSize(Vector2 pixels) {
  EngineLocal<DisplayState>::Get().size = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

}  // namespace engine::render
