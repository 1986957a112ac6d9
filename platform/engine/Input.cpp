// The input state fed between frames, and the Input facade over the current engine's.

#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace engine {
namespace {

const InputState& CurrentInput() {
  static InputState none;
  Engine* engine = Engine::Current();
  return engine ? engine->input() : none;
}

}  // namespace

void InputState::PressKey(KeyCode key) { pending_.push_back({Event::KeyPress, int(key)}); }
void InputState::ReleaseKey(KeyCode key) { pending_.push_back({Event::KeyRelease, int(key)}); }
void InputState::SetTouches(std::vector<Touch> touches) {
  pendingTouches_ = std::move(touches);
  touchesPending_ = true;
}
void InputState::SetMousePosition(Vector2 position) { pendingMouse_ = position; }
void InputState::PressMouseButton(int button) { pending_.push_back({Event::MousePress, button}); }
void InputState::ReleaseMouseButton(int button) { pending_.push_back({Event::MouseRelease, button}); }

void InputState::BeginFrame() {
  down_.clear();
  up_.clear();
  mouseDown_.clear();
  mouseUp_.clear();
  // A press and a release fed between two frames read as down and up in the same frame.
  for (const Event& event : pending_) {
    switch (event.kind) {
      case Event::KeyPress:
        if (held_.insert(KeyCode(event.code)).second) down_.insert(KeyCode(event.code));
        break;
      case Event::KeyRelease:
        if (held_.erase(KeyCode(event.code)) > 0 || down_.contains(KeyCode(event.code))) up_.insert(KeyCode(event.code));
        break;
      case Event::MousePress:
        if (mouseHeld_.insert(event.code).second) mouseDown_.insert(event.code);
        break;
      case Event::MouseRelease:
        if (mouseHeld_.erase(event.code) > 0) mouseUp_.insert(event.code);
        break;
    }
  }
  pending_.clear();
  if (touchesPending_) {
    touches_ = std::move(pendingTouches_);
    pendingTouches_.clear();
    touchesPending_ = false;
  } else {
    // Touches that ended are gone; the rest stand still until told otherwise.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches_) {
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = {};
    }
  }
  mousePosition_ = pendingMouse_;
}

bool Input::GetKey(KeyCode key) { return CurrentInput().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return CurrentInput().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return CurrentInput().GetKeyUp(key); }
int Input::touchCount() { return CurrentInput().touchCount(); }
Touch Input::GetTouch(int index) { return CurrentInput().GetTouch(index); }
Vector2 Input::mousePosition() { return CurrentInput().mousePosition(); }
bool Input::GetMouseButton(int button) { return CurrentInput().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return CurrentInput().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return CurrentInput().GetMouseButtonUp(button); }

}  // namespace engine
