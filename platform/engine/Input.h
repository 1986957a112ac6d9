#pragma once
// Keys, touches and the mouse of the current frame, read through the current Engine.
// Tests and the window front end feed events into Engine::input(); they take effect at the start
// of the next frame, so "down this frame" means "went down since the previous frame".
//
// The primary pointer is the first touch, or the mouse's left button when nothing touches the
// screen. The axes "Mouse X" and "Mouse Y" give its movement this frame in pixels times the
// axis's sensitivity. With multi-touch off only the first touch is seen.
//
//   engine::Pointer pointer = engine::Input::primaryPointer();
//   if (pointer.released) Fire();
//   float turn = engine::Input::GetAxis(engine::Input::kPointerAxisX);

#include <set>
#include <string_view>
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

// The primary pointer this frame.
struct Pointer {
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  Vector2 position;       // pixels from the screen's lower left corner
  Vector2 delta;          // movement this frame, in pixels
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
  int touchCount() const;
  Touch GetTouch(int index) const;
  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const { return mouseHeld_.contains(button); }
  bool GetMouseButtonDown(int button) const { return mouseDown_.contains(button); }
  bool GetMouseButtonUp(int button) const { return mouseUp_.contains(button); }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Pointer primaryPointer() const;
  // The primary pointer's movement on "Mouse X" or "Mouse Y" times that axis's sensitivity; 0 for
  // any other name.
  float GetAxis(std::string_view axis) const;

  // Settings.
  void SetAxisSensitivity(std::string_view axis, float sensitivity);
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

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
  Vector2 mousePosition_, pendingMouse_, mouseDelta_;
  bool multiTouch_ = true;
  float sensitivityX_ = 0.1f;
  float sensitivityY_ = 0.1f;
};

class Input {
 public:
  static constexpr std::string_view kPointerAxisX = "Mouse X";
  static constexpr std::string_view kPointerAxisY = "Mouse Y";

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  static Touch GetTouch(int index);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Pointer primaryPointer();
  static float GetAxis(std::string_view axis);
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool enabled);
};

}  // namespace engine
