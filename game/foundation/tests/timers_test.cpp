/*
 * Tests three time-driven helpers: Countdown on a device clock, and NumberAnimator and WaitUtils
 * on engine frames. Countdown's tests move a manual clock and need no frames. The other two
 * progress as RunFor steps the engine, and the tests set timeScale to 0 to show that they ignore a
 * paused game. Both also lose their host in mid-run, after which they must do nothing more.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/foundation/Countdown.h"
#include "game/foundation/NumberAnimator.h"
#include "game/foundation/WaitUtils.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace {

using namespace std::chrono_literals;

TEST(CountdownTest, BlocksNestAndFreezeTheRemainingTime) {
  engine::ManualDeviceClock clock(engine::DeviceClock::TimePoint{} + 1000h);
  Utilities::Countdown countdown(10, &clock);

  clock.Advance(4s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 6);
  countdown.SetBlockState(true);
  // Blocks are counted, so two need two unblocks. The 150 seconds that pass under them are left
  // out: 10 minus 4 stays 6.
  countdown.SetBlockState(true);
  clock.Advance(100s);
  countdown.SetBlockState(false);  // one holder still blocks
  clock.Advance(50s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 6);
  countdown.SetBlockState(false);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 6);
  clock.Advance(2s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 4);

  // An unblock without a block changes nothing.
  countdown.SetBlockState(false);
  // The extra unblock leaves no negative count behind, so time still runs: 4 minus 1 is 3.
  clock.Advance(1s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 3);
}

TEST(CountdownTest, FinishedOnlyOnceBelowZero) {
  engine::ManualDeviceClock clock;
  Utilities::Countdown countdown(5, &clock);
  clock.Advance(5s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 0);
  // Exactly zero is not finished; one more millisecond leaves -0.001, which is.
  EXPECT_FALSE(countdown.Finished());
  clock.Advance(1ms);
  EXPECT_TRUE(countdown.Finished());
  EXPECT_LT(countdown.RemainingSeconds(), 0);
}

TEST(CountdownTest, ReadsTheEnginesDeviceClockByDefault) {
  engine::Engine engine;
  engine::ManualDeviceClock clock;
  engine.SetClock(&clock);
  Utilities::Countdown countdown(3);
  clock.Advance(1s);
  EXPECT_DOUBLE_EQ(countdown.RemainingSeconds(), 2);
}

TEST(NumberAnimatorTest, DefaultFormatterGroupsThousands) {
  // The last row takes the smallest int, which has no positive counterpart in int, so a formatter
  // that negates first would overflow. It is written as a subtraction because 2147483648 does not
  // fit int.
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-45210, "-45,210"},
      {-2147483647 - 1, "-2,147,483,648"}};
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Utilities::NumberAnimator::DefaultFormatter(value), text);
  }
}

TEST(NumberAnimatorTest, CountsOnUnscaledTimeAndAKillKeepsTheNumberReached) {
  engine::Engine engine;
  auto* text = engine::SceneObject::Create("Coins").AddComponent<engine::ui::Text>();
  Utilities::NumberAnimator animator(text, 1.0f);
  animator.InitializeValue(1000);
  EXPECT_EQ(text->text(), "1,000");

  engine.time().timeScale = 0;  // paused game: the count still runs
  animator.UpdateValue(2000);
  engine.RunFor(0.5, 0.05);
  // Half of the one-second count is done, so about 1500 is expected. The wide band leaves room for
  // easing and frame steps.
  EXPECT_GT(animator.Value, 1300);
  EXPECT_LT(animator.Value, 1700);
  EXPECT_EQ(text->text(), Utilities::NumberAnimator::DefaultFormatter(animator.Value));

  // A new count starts from the number reached, not from the old target.
  const int reached = animator.Value;
  animator.UpdateValue(0);
  EXPECT_EQ(animator.Value, reached);
  engine.RunFor(1.2, 0.05);
  EXPECT_EQ(animator.Value, 0);
  EXPECT_EQ(text->text(), "0");
}

TEST(NumberAnimatorTest, GivenFormatterAndAWidgetDestroyedMidCount) {
  engine::Engine engine;
  auto* text = engine::SceneObject::Create("Progress").AddComponent<engine::ui::Text>();
  Utilities::NumberAnimator animator(text, 1.0f, [](int value) { return std::to_string(value) + "%"; });
  animator.InitializeValue(10);
  EXPECT_EQ(text->text(), "10%");
  animator.UpdateValue(90);
  engine.RunFor(0.2, 0.05);
  engine::SceneObject::Destroy(text->sceneObject());
  engine.RunFor(1.0, 0.05);  // the count stops with its widget and writes nowhere
  EXPECT_LT(animator.Value, 90);
}

TEST(WaitUtilsTest, RunsOnRealTimeOnceAndDiesWithItsHost) {
  engine::Engine engine;
  Utilities::WaitUtils* wait = Utilities::WaitUtils::Instance();
  ASSERT_NE(wait, nullptr);
  int runs = 0;
  engine.time().timeScale = 0;
  wait->WaitAndDo(1.0f, [&] { ++runs; });
  wait->WaitAndDo(0.5f, nullptr);  // nothing to run: nothing happens
  engine.RunFor(0.9, 0.1);
  EXPECT_EQ(runs, 0);
  // 0.9 plus 0.3 seconds passes the one-second delay; on scaled time the callback would still be
  // waiting.
  engine.RunFor(0.3, 0.1);
  EXPECT_EQ(runs, 1);
  engine.RunFor(2.0, 0.1);
  EXPECT_EQ(runs, 1);

  wait->WaitAndDo(1.0f, [&] { ++runs; });
  // The second wait is still pending here and goes with its host, so runs stays at 1.
  engine::SceneObject::Destroy(wait->sceneObject());
  engine.RunFor(2.0, 0.1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
