#pragma once
// Keys, touches and the mouse of the current frame, read through the current Engine.
// Tests and the window front end feed events into Engine::input(); they take effect at the start
// of the next frame, so "down this frame" means "went down since the previous frame".

#include <set>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

enum class KeyCode {
  None,
  Escape,  // the phone's back key
  Return, Space, Backspace, Tab, LeftShift, LeftControl,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  // Feeding (tests, front end). Effective from the next frame.
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void TapKey(KeyCode key) { PressKey(key); ReleaseKey(key); }
  void SetTouches(std::vector<Touch> touches);  // the touches as of the next frame
  void SetMousePosition(Vector2 position);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);

  // Reading (the frame).
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
  bool anyKeyDown() const { return !down_.empty(); }
  int touchCount() const { return int(touches_.size()); }
  Touch GetTouch(int index) const { return touches_.at(std::size_t(index)); }
  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const { return mouseHeld_.contains(button); }
  bool GetMouseButtonDown(int button) const { return mouseDown_.contains(button); }
  bool GetMouseButtonUp(int button) const { return mouseUp_.contains(button); }

  // Called by the frame loop at the start of a frame.
  void BeginFrame();

 private:
  struct Event {
    enum Kind { KeyPress, KeyRelease, MousePress, MouseRelease } kind;
    int code;
  };
  std::vector<Event> pending_;
  std::set<KeyCode> held_, down_, up_;
  std::set<int> mouseHeld_, mouseDown_, mouseUp_;
  std::vector<Touch> touches_, pendingTouches_;
  bool touchesPending_ = false;
  Vector2 mousePosition_, pendingMouse_;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  static Touch GetTouch(int index);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
};

}  // namespace engine
