/*
 * Parses a text script of timed pointer and key events and plays it into an InputState. Parse
 * refuses the whole script at the first bad line, so the events it returns are in time order.
 * FeedUntil walks them with a position that only moves forward, passing keys straight on and
 * pointer events through FeedPointer, which follows a single finger and turns them into touches.
 * Call FeedUntil at most once before each BeginFrame, since a touch fed by a second call would
 * replace the first.
 */
#include "platform/engine/InputScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Input";

// The size must match the entries: a slot left over would hold an empty name and match one.
// KeyCode::None is left out, so a script can't name it.
constexpr std::array<std::pair<std::string_view, KeyCode>, 47> kKeyNames = {{
    {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},           {"Space", KeyCode::Space},
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},                 {"LeftShift", KeyCode::LeftShift},
    {"LeftControl", KeyCode::LeftControl}, {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},   {"A", KeyCode::A},
    {"B", KeyCode::B}, {"C", KeyCode::C}, {"D", KeyCode::D}, {"E", KeyCode::E}, {"F", KeyCode::F},
    {"G", KeyCode::G}, {"H", KeyCode::H}, {"I", KeyCode::I}, {"J", KeyCode::J}, {"K", KeyCode::K},
    {"L", KeyCode::L}, {"M", KeyCode::M}, {"N", KeyCode::N}, {"O", KeyCode::O}, {"P", KeyCode::P},
    {"Q", KeyCode::Q}, {"R", KeyCode::R}, {"S", KeyCode::S}, {"T", KeyCode::T}, {"U", KeyCode::U},
    {"V", KeyCode::V}, {"W", KeyCode::W}, {"X", KeyCode::X}, {"Y", KeyCode::Y}, {"Z", KeyCode::Z},
    {"Alpha0", KeyCode::Alpha0}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3}, {"Alpha4", KeyCode::Alpha4}, {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6}, {"Alpha7", KeyCode::Alpha7}, {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
}};

bool ReadNumber(std::string_view word, double& value) {
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be used up, so "1.5s" is refused. from_chars also reads "inf" and "nan",
  // which the last test turns away.
  return !word.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

// The words are views into the line, valid only as long as the script's text. Carriage returns
// count as blanks, so files with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

std::optional<KeyCode> KeyCodeNamed(std::string_view name) {
  for (const auto& [keyName, key] : kKeyNames) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* problem) {
  InputScript script;
  int lineNumber = 0;
  double last = 0;
  // lineNumber is captured by reference, so the message names the line being read at the time of
  // the failure.
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (problem) *problem = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  std::size_t start = 0;
  // The last line needs no newline: end is then the text's size, and start moves one past it and
  // ends the loop. An empty text gives one blank line and thus a valid script with no events.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;

    Event event;
    event.line = lineNumber;
    if (!ReadNumber(words[0], event.seconds) || event.seconds < 0) {
      return fail("\"" + std::string(words[0]) + "\" is not a time in seconds");
    }
    // Equal times are allowed and keep the order of their lines.
    if (event.seconds < last) return fail("the time " + std::string(words[0]) + " is before the line above's");
    last = event.seconds;
    if (words.size() < 2) return fail("an event is missing after the time");
    const std::string_view kind = words[1];
    std::size_t arguments = 0;
    if (kind == "down" || kind == "move") {
      event.kind = kind == "down" ? Kind::PointerDown : Kind::PointerMove;
      double x = 0, y = 0;
      if (words.size() < 4 || !ReadNumber(words[2], x) || !ReadNumber(words[3], y)) {
        return fail(std::string(kind) + " needs a screen point: x y in pixels");
      }
      event.position = {float(x), float(y)};
      arguments = 2;
    } else if (kind == "up") {
      event.kind = Kind::PointerUp;
    } else if (kind == "keydown" || kind == "keyup") {
      event.kind = kind == "keydown" ? Kind::KeyDown : Kind::KeyUp;
      if (words.size() < 3) return fail(std::string(kind) + " needs a key name");
      std::optional<KeyCode> key = KeyCodeNamed(words[2]);
      if (!key) return fail("no key is named \"" + std::string(words[2]) + "\"");
      event.key = *key;
      arguments = 1;
    } else {
      return fail("\"" + std::string(kind) + "\" is no event (down, move, up, keydown, keyup)");
    }
    // The time and the event's name make up the 2: "0.5 down 10 20 30" has five words where four
    // are allowed, and the message quotes "30".
    if (words.size() > 2 + arguments) return fail("\"" + std::string(words[2 + arguments]) + "\" is one word too many");
    script.events_.push_back(event);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (problem) *problem = "the file can't be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  // The temporary string may go after this call, since the events keep parsed values and no views
  // of the text.
  return Parse(text.str(), problem);
}

// Feeds the events due by the given time, at most one touch change a call. With down at 0.10, move
// at 0.11 and up at 0.12, a call for 0.20 feeds only the down; the next two calls feed the move
// and the up.
void InputScript::FeedUntil(InputState& input, double seconds) {
  bool pointerFed = false;
  while (next_ < events_.size() && events_[next_].seconds <= seconds) {
    const Event& event = events_[next_];
    if (event.kind == Kind::KeyDown) {
      input.PressKey(event.key);
    } else if (event.kind == Kind::KeyUp) {
      input.ReleaseKey(event.key);
    } else {
      // SetTouches replaces the list, so a second pointer event would wipe out the first before a
      // frame saw it. Returning without advancing next_ also holds back later keys, which keeps
      // the script's order.
      if (pointerFed) return;  // the next frame takes it
      // A skipped event returns false and leaves room for another pointer event in the same call.
      pointerFed = FeedPointer(input, event);
    }
    ++next_;
  }
}

// Returns whether a touch was fed. Events that don't fit the finger's state are logged with their
// script line and change nothing.
bool InputScript::FeedPointer(InputState& input, const Event& event) {
  auto skip = [&](const char* why) {
    Log::Warning(kTag, "Input script line " + std::to_string(event.line) + ": " + why + "; the event is skipped");
    return false;
  };
  switch (event.kind) {
    case Kind::PointerDown:
      if (fingerDown_) return skip("the finger is already down");
      fingerDown_ = true;
      fingerAt_ = event.position;
      input.SetTouches({Touch{0, event.position, {}, TouchPhase::Began}});
      return true;
    case Kind::PointerMove: {
      if (!fingerDown_) return skip("a move with no finger down");
      // The delta runs from the last fed point: (100, 200) to (130, 190) gives (30, -10).
      // fingerAt_ must be updated after it.
      const Vector2 delta = event.position - fingerAt_;
      fingerAt_ = event.position;
      input.SetTouches({Touch{0, event.position, delta, TouchPhase::Moved}});
      return true;
    }
    case Kind::PointerUp:
      if (!fingerDown_) return skip("an up with no finger down");
      fingerDown_ = false;
      // An up carries no point of its own, so the finger lifts where it last was.
      input.SetTouches({Touch{0, fingerAt_, {}, TouchPhase::Ended}});
      return true;
    default:
      return false;
  }
}

}  // namespace engine
