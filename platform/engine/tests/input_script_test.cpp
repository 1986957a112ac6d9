/*
 * Checks the text form of scripted input and how its events reach the engine. Parse turns lines of
 * a time, an event and its arguments into a list of events, or gives nothing and a message that
 * names the bad line. FeedUntil then passes the events that are due to the engine's input, and
 * Input shows the result once the frame has run. For that, the feed has to come before RunFrame in
 * each step.
 */
#include "platform/engine/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace engine {
namespace {

TEST(InputScript, ALineThatDoesNotReadNamesItselfAndWhy) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"0.5 down 10", "line 1: down needs a screen point: x y in pixels"},
      {"# a comment\n\n1 move ten 20", "line 3: move needs a screen point: x y in pixels"},
      {"soon up", "line 1: \"soon\" is not a time in seconds"},
      {"-1 up", "line 1: \"-1\" is not a time in seconds"},
      {"2 up\n1 down 5 5", "line 2: the time 1 is before the line above's"},
      {"1 tap 5 5", "line 1: \"tap\" is no event (down, move, up, keydown, keyup)"},
      {"1 keydown Enter", "line 1: no key is named \"Enter\""},
      {"1 keyup", "line 1: keyup needs a key name"},
      {"1 up 5", "line 1: \"5\" is one word too many"},
      {"1", "line 1: an event is missing after the time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problem;
    EXPECT_FALSE(InputScript::Parse(c.text, &problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  // A good script with a comment line, a trailing comment, a leading tab and a carriage return,
  // none of which may disturb the reading. Two events share the time 2: equal times are allowed,
  // only going back is an error.
  std::optional<InputScript> script =
      InputScript::Parse("# the consent popup's OK\n1.5 down 540 540   # finger\n\t1.6 up\r\n2 keydown Escape\n2 keyup Escape\n", &problem);
  ASSERT_TRUE(script) << problem;
  ASSERT_EQ(script->events().size(), 4u);
  EXPECT_EQ(script->events()[0].kind, InputScript::Kind::PointerDown);
  EXPECT_EQ(script->events()[0].position, Vector2(540, 540));
  EXPECT_DOUBLE_EQ(script->events()[1].seconds, 1.6);
  EXPECT_EQ(script->events()[2].key, KeyCode::Escape);
  EXPECT_EQ(script->events()[3].line, 5);
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", &problem));
  EXPECT_EQ(problem, "the file can't be read");
}

// The script fed frame by frame on the engine's real-time clock: what each frame sees.
TEST(InputScript, EachFrameSeesWhatIsDueWithOnePointerPhaseAFrame) {
  Engine engine;
  LogCapture log;
  std::optional<InputScript> script = InputScript::Parse(
      "0.05 down 100 200\n"
      "0.10 move 130 190\n"
      "0.10 move 150 180\n"  // due in the same frame: seen a frame later
      "0.20 up\n"
      "0.20 keydown Space\n"
      "0.20 keyup Space\n"
      "0.30 move 1 1\n"  // no finger down
      "0.30 down 10 10\n"
      "0.35 down 20 20\n"  // the finger is down already
      "0.40 up\n");
  ASSERT_TRUE(script);
  // What Input should report after one frame. Position and delta are compared only in frames where
  // the pointer is held or released.
  struct Frame {
    bool held, pressed, released;
    Vector2 position, delta;
    bool spaceDown, spaceUp;
  };
  const double step = 0.05;
  // Row i is the frame that ends at (i + 1) * 0.05 s. The two moves at 0.10 take two frames, and
  // the second delta counts from the first move: 150 - 130 = 20 and 180 - 190 = -10.
  const std::vector<Frame> expected = {
      {true, true, false, {100, 200}, {0, 0}, false, false},   // 0.05
      {true, false, false, {130, 190}, {30, -10}, false, false},  // 0.10
      {true, false, false, {150, 180}, {20, -10}, false, false},  // 0.15: the second move
      {false, false, true, {150, 180}, {0, 0}, true, true},    // 0.20: up, with both key events
      {false, false, false, {0, 0}, {0, 0}, false, false},     // 0.25: nothing touches
      {true, true, false, {10, 10}, {0, 0}, false, false},     // 0.30: the bad move skipped
      {true, false, false, {10, 10}, {0, 0}, false, false},    // 0.35: the second down skipped
      {false, false, true, {10, 10}, {0, 0}, false, false},    // 0.40
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The clock still shows the time before the frame, so adding the step gives the time at its
    // end. The extra 1e-9 keeps an event from slipping a frame when repeated sums of 0.05 round to
    // just below its time.
    script->FeedUntil(engine.input(), engine.time().realSecondsSinceStart + step + 1e-9);
    engine.RunFrame(step);
    const Pointer pointer = Input::primaryPointer();
    EXPECT_EQ(pointer.held, expected[i].held);
    EXPECT_EQ(pointer.pressed, expected[i].pressed);
    EXPECT_EQ(pointer.released, expected[i].released);
    if (pointer.held || pointer.released) {
      EXPECT_EQ(pointer.position, expected[i].position);
      EXPECT_EQ(pointer.delta, expected[i].delta);
    }
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), expected[i].spaceDown);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), expected[i].spaceUp);
  }
  // Skipped events count as consumed, so they don't keep the script from finishing.
  EXPECT_TRUE(script->finished());
  EXPECT_EQ(log.messages(LogType::Warning),
            (std::vector<std::string>{"Input script line 7: a move with no finger down; the event is skipped",
                                      "Input script line 9: the finger is already down; the event is skipped"}));
}

}  // namespace
}  // namespace engine
