/*
 * Builds a SceneEvent from calls stored as target, message name and optional argument, then checks
 * what Invoke does with them. Switchboard declares its methods as named messages and writes down
 * each call it receives, so order and argument values can be compared in one go.
 */
#include "platform/engine/SceneEvent.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/MessageList.h"

namespace engine {
namespace {

struct Switchboard : Component {
  std::vector<std::string> heard;
  void Ring() { heard.push_back("Ring"); }
  void Toggle(bool on) { heard.push_back(on ? "Toggle(on)" : "Toggle(off)"); }
  void Count(int value) { heard.push_back("Count(" + std::to_string(value) + ")"); }
  // Scaled by ten and cut to an int to keep float formatting out of the comparison: 1.5 becomes
  // "Scale(15)".
  void Scale(float value) { heard.push_back("Scale(" + std::to_string(int(value * 10)) + ")"); }
  void Say(std::string text) { heard.push_back("Say(" + text + ")"); }
  static void DeclareMessages(MessageList& messages) {
    messages.Add("Ring", &Switchboard::Ring).Add("Toggle", &Switchboard::Toggle).Add("Count", &Switchboard::Count);
    messages.Add("Scale", &Switchboard::Scale).Add("Say", &Switchboard::Say);
  }
};

TEST(SceneEvent, MakesEachCallInOrderWithItsArgumentAndSkipsTargetsThatAreGone) {
  RegisterMessages<Switchboard>();
  Engine engine;
  LogCapture log;
  SceneObject board = SceneObject::Create("Board");
  auto* heard = board.AddComponent<Switchboard>();
  SceneObject gone = SceneObject::Create("Gone");
  gone.AddComponent<Switchboard>();

  SceneEvent event;
  event.AddCall(board, "Ring");
  event.AddCall(gone, "Ring");
  event.AddCall(board, "Toggle", true);
  event.AddCall(board, "Count", 3);
  event.AddCall(board, "Scale", 1.5f);
  event.AddCall(board, "Say", std::string("hello"));
  event.AddCall(board, "Unknown");
  // Destroyed after its call was added, so the event holds a target that has since gone.
  SceneObject::DestroyNow(gone);

  // Of the seven calls added, the one on the destroyed object is skipped without an Error line and
  // the unknown message does not count, which leaves five.
  EXPECT_EQ(event.Invoke(), 5);
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"Ring", "Toggle(on)", "Count(3)", "Scale(15)", "Say(hello)"}));
  // A message nobody answers is an Error line; the calls after it still ran.
  EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
