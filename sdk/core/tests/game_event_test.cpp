/*
 * Checks that an event calls its subscribers in the order they subscribed, logs one that throws
 * and goes on with the rest, and can be raised with no subscriber.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "sdk/core/utilities/GameEvent.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

TEST(GameEvent, SubscribersRunInOrderAndOneThatThrowsDoesNotStopTheOthers) {
  engine::LogCapture log;
  GameEvent save;
  std::vector<std::string> ran;
  save.Raise();  // nobody yet
  auto note = [&] { ran.push_back("store"); };
  save.Subscribe(note);
  save.Subscribe([] { throw std::runtime_error("disk full"); });
  engine::Connection second = save.Subscribe(note);
  save.Subscribe([&] { ran.push_back("last"); });
  save.Raise();
  EXPECT_EQ(ran, (std::vector<std::string>{"store", "store", "last"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "A subscriber failed: disk full"));

  // The same callable was subscribed twice; disconnecting one connection drops only that entry,
  // leaving three of four.
  second.Disconnect();
  ran.clear();
  save.Raise();
  EXPECT_EQ(ran, (std::vector<std::string>{"store", "last"}));
  EXPECT_EQ(save.subscriberCount(), 3u);
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Utilities
