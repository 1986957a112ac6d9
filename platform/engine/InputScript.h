#pragma once
// A script of input as the phone gives it: timed pointer and key events on the engine's clock,
// fed into an InputState frame by frame. Headless runs and tests play a level from one.
//
//   std::string problem;
//   std::optional<engine::InputScript> script = engine::InputScript::Parse(text, &problem);
//   script->FeedUntil(engine.input(), engine.time().realSecondsSinceStart + step);
//   engine.RunFrame(step);
//
// The text, one event a line; '#' starts a comment, blank lines are skipped:
//   <seconds> down <x> <y>      the finger goes down at screen pixel (x, y) (from the lower left)
//   <seconds> move <x> <y>      the finger, held, moves to (x, y)
//   <seconds> up                the finger leaves the screen where it was
//   <seconds> keydown <key>     a key goes down (names as KeyCode: Escape, Space, A, Alpha1, ...)
//   <seconds> keyup <key>       it comes up again
// Seconds count from the engine's start on its real-time clock (not scaled, so a paused game still
// gets its taps), and never go back from one line to the next.
//
// Feeding: each frame takes every key event that is due and at most one pointer event (a phone
// reports one phase of a touch per frame), so a down and an up due in the same frame arrive in two
// frames. A pointer event that would make no sense (a move or an up with no finger down, a second
// down) is skipped with a Warning on the "Input" log tag.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Input.h"

namespace engine {

class InputScript {
 public:
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  struct Event {
    double seconds = 0;
    Kind kind = Kind::PointerDown;
    Vector2 position;  // pointer events
    KeyCode key = KeyCode::None;
    int line = 0;  // in the text, for log lines
  };

  // The script in `text`; none when a line does not read, with `problem` saying which and why.
  static std::optional<InputScript> Parse(std::string_view text, std::string* problem = nullptr);
  // The script in the file at `path`; none when it can't be read or does not read.
  static std::optional<InputScript> Load(const std::string& path, std::string* problem = nullptr);

  // Feeds `input` the events due by `seconds` (see the header's comment on feeding); the frame
  // that follows sees them.
  void FeedUntil(InputState& input, double seconds);

  const std::vector<Event>& events() const { return events_; }
  // Events not fed yet.
  std::size_t pending() const { return events_.size() - next_; }
  bool finished() const { return next_ >= events_.size(); }

 private:
  bool FeedPointer(InputState& input, const Event& event);

  std::vector<Event> events_;
  std::size_t next_ = 0;
  bool fingerDown_ = false;
  Vector2 fingerAt_;
};

// The key named as in KeyCode ("Escape", "A", "Alpha1"); none for any other name.
std::optional<KeyCode> KeyCodeNamed(std::string_view name);

}  // namespace engine
