/*
 * Checks the queue that carries work from other threads to the main thread. Enqueue may be called
 * from any thread, and the work runs on the main thread when a frame drains the queue, in the
 * order queued. The tests cover what joins a running drain, work queued before the dispatcher
 * exists, actions that throw, routines that span frames, and tasks a worker can wait on. Where a
 * worker needs a frame to go on, the test runs frames before it joins.
 */
#include <gtest/gtest.h>

#include <string>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LoadHooks.h"
#include "platform/base/Log.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"

namespace QuillmoorGames::Toskel::Utilities {
namespace {

class Dispatcher : public ::testing::Test {
 protected:
  testing::FreshState fresh;
  engine::Engine engine;
  // Made after the engine and before any test body, so the first frame already drains the queue.
  CorvaneMainThreadDispatcher* dispatcher = CorvaneMainThreadDispatcher::Instance();
  std::vector<std::string> ran;
};

TEST_F(Dispatcher, WorkFromAWorkerRunsInTheNextDrainInTheOrderQueued) {
  std::thread worker([&] {
    CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("first"); });
    CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
  });
  // Joining before the check makes the count certain: both items are queued and no frame has run.
  worker.join();
  EXPECT_EQ(CorvaneMainThreadDispatcher::PendingCount(), 2u);
  EXPECT_TRUE(ran.empty());
  engine.RunFrame(0.016);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(CorvaneMainThreadDispatcher::PendingCount(), 0u);
}

// The main thread's own additions join the running drain; a worker's wait for the next one, and the
// worker is not held up by the drain, so the action that waits for it does not hang.
TEST_F(Dispatcher, MainThreadWorkJoinsTheDrainAndAWorkerQueuedMeanwhileWaitsAFrame) {
  // When "a" runs, "b" is already queued, so "c" lands behind it and "d" behind "c". The worker
  // queued its item before "c", yet that item waits for the second frame.
  CorvaneMainThreadDispatcher::Enqueue([&] {
    ran.push_back("a");
    std::thread worker([&] { CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("from worker"); }); });
    worker.join();
    CorvaneMainThreadDispatcher::Enqueue([&] {
      ran.push_back("c");
      CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("d"); });
    });
  });
  CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("b"); });
  engine.RunFrame(0.016);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
  engine.RunFrame(0.016);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d", "from worker"}));
}

TEST(DispatcherQueue, TheStartUpMakesTheDispatcherFirst) {
  auto hooks = engine::LoadHooks::InPhase(engine::LoadPhase::SubsystemRegistration);
  ASSERT_FALSE(hooks.empty());
  EXPECT_EQ(hooks.front().name, "MakeDispatcher");
}

TEST(DispatcherQueue, WorkQueuedBeforeTheDispatcherExistsRunsInItsFirstFrame) {
  testing::FreshState fresh;
  engine::Engine engine;
  std::vector<std::string> ran;
  std::thread worker([&] { CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("early"); }); });
  worker.join();
  // Without a dispatcher a frame drains nothing, and the item stays queued until Instance has made
  // one and another frame runs.
  engine.RunFrame(0.016);
  EXPECT_TRUE(ran.empty());
  CorvaneMainThreadDispatcher* dispatcher = CorvaneMainThreadDispatcher::Instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(dispatcher->sceneObject().name(), "[CorvaneMainThreadDispatcher]");
  engine.RunFrame(0.016);
  EXPECT_EQ(ran, std::vector<std::string>{"early"});
}

TEST_F(Dispatcher, AFailingActionIsLoggedAndTheDrainGoesOn) {
  engine::LogCapture log;
  CorvaneMainThreadDispatcher::Enqueue([] { throw std::runtime_error("vendor callback broke"); });
  CorvaneMainThreadDispatcher::Enqueue([&] { ran.push_back("after"); });
  engine.RunFrame(0.016);
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  EXPECT_TRUE(log.ContainsFragment("vendor callback broke"));
}

TEST_F(Dispatcher, AQueuedRoutineGoesOnWithTheMainThreadsRoutines) {
  // The list comes in as a parameter, not a capture. The lambda object is gone at the end of this
  // statement, while the coroutine keeps its own parameters across the wait.
  CorvaneMainThreadDispatcher::Enqueue([](std::vector<std::string>& out) -> engine::Routine {
    out.push_back("started");
    co_await engine::WaitRealSeconds(1.0);
    out.push_back("a second later");
  }(ran));
  // The routine starts in this frame at 0.5 s, so its wait of one second ends at 1.5 s, two frames
  // later.
  engine.RunFrame(0.5);
  EXPECT_EQ(ran, std::vector<std::string>{"started"});
  engine.RunFrame(0.5);
  engine.RunFrame(0.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"started", "a second later"}));
}

TEST_F(Dispatcher, AWorkerCanWaitForMainThreadWorkQueuedWithEnqueueAsync) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  std::atomic<bool> finished{false};
  bool result = false;
  std::thread worker([&] {
    // Get blocks the worker until a frame has run the action, so joining the worker before running
    // frames would hang.
    result = CorvaneMainThreadDispatcher::EnqueueAsync([&] { ranOn = std::this_thread::get_id(); }).Get();
    finished = true;
  });
  for (int frame = 0; frame < 10000 && !finished; ++frame) engine.RunFrame(0.016);
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(ranOn, mainThread);
}

TEST_F(Dispatcher, EnqueueAsyncOfAFailingActionGivesAFaultedTaskAndLogsNothing) {
  engine::LogCapture log;
  // Here the exception goes into the task for its holder to handle, whereas a plain Enqueue logs
  // it.
  engine::Task<bool> task = CorvaneMainThreadDispatcher::EnqueueAsync([] { throw std::runtime_error("no panel"); });
  EXPECT_FALSE(task.isCompleted());
  engine.RunFrame(0.016);
  ASSERT_TRUE(task.isFaulted());
  try {
    std::rethrow_exception(task.exception());
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "no panel");
  }
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(Dispatcher, ManyWorkersQueueingWhileFramesRunLoseNothingAndKeepEachWorkersOrder) {
  constexpr int kWorkers = 4;
  constexpr int kItems = 200;
  // Sized before the workers start and appended to only by actions on the main thread, which also
  // does the counting, so it needs no lock.
  std::vector<std::vector<int>> seen(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kItems; ++i) CorvaneMainThreadDispatcher::Enqueue([&, w, i] { seen[w].push_back(i); });
    });
  }
  auto total = [&] {
    std::size_t count = 0;
    for (auto& list : seen) count += list.size();
    return count;
  };
  for (int frame = 0; frame < 10000 && total() < std::size_t(kWorkers * kItems); ++frame) engine.RunFrame(0.016);
  for (auto& worker : workers) worker.join();
  // Runs what may still be queued if the loop stopped at its frame cap.
  engine.RunFrame(0.016);
  for (int w = 0; w < kWorkers; ++w) {
    SCOPED_TRACE(w);
    ASSERT_EQ(seen[w].size(), std::size_t(kItems));
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(seen[w][i], i);
  }
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Utilities
