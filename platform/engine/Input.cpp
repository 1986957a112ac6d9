// The input state fed between frames, and the Input facade over the current engine's.

#include "platform/engine/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// With no current engine the facade reads a state that is never fed: nothing is held and there are
// no touches, so GetTouch throws for any index.
const InputState& CurrentInput() {
  static InputState none;
  Engine* engine = Engine::Current();
  return engine ? engine->input() : none;
}

}  // namespace

void InputState::PressKey(KeyCode key) { pending_.push_back({Event::KeyPress, int(key)}); }
void InputState::ReleaseKey(KeyCode key) { pending_.push_back({Event::KeyRelease, int(key)}); }
void InputState::SetTouches(std::vector<Touch> touches) {
  // Each call replaces the whole list, so of two calls between frames only the second counts. The
  // flag tells a fed empty list, which clears all touches, from no call at all.
  pendingTouches_ = std::move(touches);
  touchesPending_ = true;
}
void InputState::SetMousePosition(Vector2 position) { pendingMouse_ = position; }
void InputState::PressMouseButton(int button) { pending_.push_back({Event::MousePress, button}); }
void InputState::ReleaseMouseButton(int button) { pending_.push_back({Event::MouseRelease, button}); }

// Replays the queued events in the order they were fed. The down and up sets start empty each
// frame, while the held sets carry over.
void InputState::BeginFrame() {
  down_.clear();
  up_.clear();
  mouseDown_.clear();
  mouseUp_.clear();
  // A press and a release fed between two frames read as down and up in the same frame.
  for (const Event& event : pending_) {
    switch (event.kind) {
      case Event::KeyPress:
        // insert tells whether the key was new, so pressing a held key again gives no second down.
        // A held key released and pressed again between frames ends up held, with both up and down
        // set.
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
    // Fed touches are taken with the phases and deltas they came with; nothing is worked out from
    // the previous list.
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
  // Positions fed between frames collapse into one step: from x 100, feeding 130 and then 120
  // gives a delta of 20. The delta must be taken before mousePosition_ is overwritten.
  mouseDelta_ = pendingMouse_ - mousePosition_;
  mousePosition_ = pendingMouse_;
}

int InputState::touchCount() const {
  int count = int(touches_.size());
  return multiTouch_ ? count : std::min(count, 1);
}

Touch InputState::GetTouch(int index) const {
  // The bound is touchCount, so with multi-touch off index 1 throws even when two touches are
  // stored.
  if (index < 0 || index >= touchCount()) throw std::out_of_range("no touch at index " + std::to_string(index));
  return touches_[std::size_t(index)];
}

Pointer InputState::primaryPointer() const {
  Pointer pointer;
  // A touch hides the mouse as long as it is listed, including the frame in which it ended. A
  // touch is either held or released, whereas a mouse click fed whole between two frames reads as
  // pressed and released but not held.
  if (!touches_.empty()) {
    const Touch& touch = touches_.front();
    pointer.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    pointer.held = !pointer.released;
    pointer.pressed = touch.phase == TouchPhase::Began;
    pointer.position = touch.position;
    pointer.delta = touch.deltaPosition;
    return pointer;
  }
  pointer.held = GetMouseButton(0);
  pointer.pressed = GetMouseButtonDown(0);
  pointer.released = GetMouseButtonUp(0);
  pointer.position = mousePosition_;
  pointer.delta = mouseDelta_;
  return pointer;
}

float InputState::GetAxis(std::string_view axis) const {
  // At the default sensitivity of 0.1, a movement of 30 pixels gives 3.
  if (axis == Input::kPointerAxisX) return primaryPointer().delta.x * sensitivityX_;
  if (axis == Input::kPointerAxisY) return primaryPointer().delta.y * sensitivityY_;
  return 0;
}

void InputState::SetAxisSensitivity(std::string_view axis, float sensitivity) {
  if (axis == Input::kPointerAxisX) sensitivityX_ = sensitivity;
  if (axis == Input::kPointerAxisY) sensitivityY_ = sensitivity;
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
Pointer Input::primaryPointer() { return CurrentInput().primaryPointer(); }
float Input::GetAxis(std::string_view axis) { return CurrentInput().GetAxis(axis); }
bool Input::multiTouchEnabled() { return CurrentInput().multiTouchEnabled(); }
void Input::setMultiTouchEnabled(bool enabled) {
  // CurrentInput gives read-only access, so the setting goes to the engine itself; without one it
  // is dropped.
  if (Engine* engine = Engine::Current()) engine->input().SetMultiTouchEnabled(enabled);
}

}  // namespace engine
