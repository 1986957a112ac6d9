/*
 * Checks tasks, delays, cancellation and worker jobs against an Engine whose frames are run by
 * hand. A task coroutine starts inside the call and runs to its first unfinished wait; whatever
 * completes later, on any thread, resumes its awaiters when the main thread runs a frame. That is
 * why most tests complete something, check that nothing has moved yet, run a frame and then look
 * at the result. The log is examined as well, since a failure that nobody reads is reported there.
 */
#include "platform/async/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// The engine sits in a unique_ptr so that a test can replace or destroy it midway. `log` is
// declared before it and so is destroyed after it, still capturing while the engine shuts down.
class TaskTest : public ::testing::Test {
 protected:
  LogCapture log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Frames until `done` reads true, at most `limit`.
  int FramesUntil(const std::function<bool()>& done, double step, int limit = 1000) {
    // The condition is tested before the first frame, so work already done gives 0. If it never
    // becomes true the result is `limit`, which fails the caller's comparison instead of hanging
    // the test.
    int frames = 0;
    while (!done() && frames < limit) {
      engine->RunFrame(step);
      ++frames;
    }
    return frames;
  }
};

Task<void> WaitThenRecord(double seconds, CancellationToken token, std::uint64_t* frame, std::thread::id* thread) {
  co_await Delay(seconds, token);
  *frame = Time::frameCount();
  *thread = std::this_thread::get_id();
}

TEST_F(TaskTest, DelayResumesOnTheMainThreadAfterItsRealTime) {
  struct Case {
    const char* name;
    double seconds;
    double frame;
    double timeScale;
    int framesToResume;  // 0: done inside the call
  };
  // Ten additions of 0.1 in double give 0.9999999999999999, just short of 1.0, and the wait must
  // still end in frame 10 rather than 11. In the 0.3 s case the clock reads 0.25 and then 0.5, so
  // the second frame is the first at or past the deadline.
  const Case cases[] = {
      {"whole frames", 1.0, 0.25, 1.0, 4},
      {"a tenth at a time reaches the deadline despite rounding", 1.0, 0.1, 1.0, 10},
      {"a stopped game clock does not hold real time", 1.0, 0.25, 0.0, 4},
      {"a deadline inside a frame resumes at that frame's end", 0.3, 0.25, 1.0, 2},
      {"no delay", 0.0, 0.25, 1.0, 0},
      {"a negative delay", -2.0, 0.25, 1.0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Restarts the frame count, which lets the recorded frame be compared with the number of
    // frames run. The new engine is constructed before the old one is destroyed, so two exist for
    // a moment.
    engine = std::make_unique<Engine>();
    Time::setTimeScale(test.timeScale);
    std::uint64_t frame = 0;
    std::thread::id thread;
    Task<void> task = WaitThenRecord(test.seconds, {}, &frame, &thread);
    if (test.framesToResume == 0) {
      EXPECT_TRUE(task.isCompletedSuccessfully());
      continue;
    }
    EXPECT_EQ(FramesUntil([&] { return task.isCompleted(); }, test.frame), test.framesToResume);
    EXPECT_TRUE(task.isCompletedSuccessfully());
    EXPECT_EQ(frame, std::uint64_t(test.framesToResume));
    EXPECT_EQ(thread, mainThread);
  }
}

// Turns cancellation into an ordinary result, so both outcomes can be read with Get().
Task<std::string> AwaitDelayReporting(double seconds, CancellationToken token) {
  try {
    co_await Delay(seconds, token);
    co_return "elapsed";
  } catch (const OperationCanceled&) {
    co_return "canceled";
  }
}

TEST_F(TaskTest, CancelingADelayWakesItsAwaiterWithOperationCanceled) {
  struct Case {
    const char* name;
    std::function<void(CancellationTokenSource&)> beforeStart;
    std::function<void(CancellationTokenSource&)> afterOneFrame;
    std::string outcome;
    int frames;  // frames until the awaiter has its outcome
  };
  // Canceling after frame 1 wakes the awaiter in frame 2, not inside Cancel(). A token canceled
  // beforehand ends the wait within the call. CancelAfter(0.5) takes two frames of 0.25 s, and the
  // full second takes four.
  const std::vector<Case> cases = {
      {"canceled while waiting", {}, [](CancellationTokenSource& stop) { stop.Cancel(); }, "canceled", 2},
      {"canceled before the wait began", [](CancellationTokenSource& stop) { stop.Cancel(); }, {}, "canceled", 0},
      {"canceled after a set real time", [](CancellationTokenSource& stop) { stop.CancelAfter(0.5); }, {},
       "canceled", 2},
      {"never canceled", {}, {}, "elapsed", 4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    engine = std::make_unique<Engine>();
    CancellationTokenSource stop;
    // An empty std::function throws when called, so the cases that leave a step out are tested for
    // it first.
    if (test.beforeStart) test.beforeStart(stop);
    Task<std::string> task = AwaitDelayReporting(1.0, stop.token());
    int frames = 0;
    while (!task.isCompleted() && frames < 100) {
      engine->RunFrame(0.25);
      ++frames;
      if (frames == 1 && test.afterOneFrame) test.afterOneFrame(stop);
    }
    EXPECT_EQ(frames, test.frames);
    EXPECT_EQ(task.Get(), test.outcome);
  }
}

TEST_F(TaskTest, ACanceledTaskRethrowsToItsAwaiterAndIsNotReportedAsAFailure) {
  CancellationTokenSource stop;
  Task<void> delay = Delay(1.0, stop.token());
  stop.Cancel();
  engine->RunFrame(0.1);
  EXPECT_TRUE(delay.isCanceled());
  EXPECT_THROW(delay.Get(), OperationCanceled);
  // Releases the task before counting, so that a report made on dropping it would already be in
  // the log.
  delay = {};
  EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

TEST_F(TaskTest, WorkerResultsComeBackToTheMainThread) {
  std::thread::id workerThread;
  std::thread::id resumedOn;
  std::atomic<bool> awaiting{false};
  // The coroutine reaches its captured variables through the lambda object, so `compute` is a
  // named local that outlives the task.
  auto compute = [&]() -> Task<int> {
    int value = co_await RunOnWorker([&] {
      while (!awaiting) std::this_thread::yield();  // finish only once the coroutine waits
      workerThread = std::this_thread::get_id();
      return 6 * 7;
    });
    resumedOn = std::this_thread::get_id();
    co_return value;
  };
  Task<int> task = compute();
  awaiting = true;
  // The worker's function has finished once this returns, yet the task is still open: its
  // completion is handed to the main thread and takes effect in the next frame.
  Tasks::WaitForWorkers();
  EXPECT_FALSE(task.isCompleted()) << "the result waits for the frame loop";
  engine->RunFrame(0.016);
  ASSERT_TRUE(task.isCompletedSuccessfully());
  EXPECT_EQ(task.Get(), 42);
  EXPECT_NE(workerThread, mainThread);
  EXPECT_EQ(resumedOn, mainThread);
}

TEST_F(TaskTest, WorkerFailuresAndCancellationReachTheAwaiter) {
  auto failing = RunOnWorker([]() -> int { throw std::runtime_error("disk unreadable"); });
  CancellationTokenSource stop;
  // Canceled before the job is handed over, so no worker can have started it by then.
  stop.Cancel();
  std::atomic<bool> ran{false};
  auto canceled = RunOnWorker([&] { ran = true; }, stop.token());
  Tasks::WaitForWorkers();
  engine->RunFrame(0.016);
  ASSERT_TRUE(failing.isFaulted());
  try {
    failing.Get();
    // Reached only if Get() returns normally.
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "disk unreadable");
  }
  EXPECT_TRUE(canceled.isCanceled());
  EXPECT_FALSE(ran) << "work canceled before a worker took it up never runs";
}

TEST_F(TaskTest, ACompletionSourceSetFromAnotherThreadResumesTheAwaiterInTheNextFrame) {
  TaskCompletionSource<std::string> answer;
  std::thread::id resumedOn;
  bool resumed = false;
  auto waiter = [&]() -> Task<void> {
    std::string text = co_await answer.task();
    EXPECT_EQ(text, "ready");
    resumedOn = std::this_thread::get_id();
    resumed = true;
  };
  Task<void> task = waiter();
  // Starts as true so that the check below fails if the producer never stores what it saw.
  bool resumedInsideSetResult = true;
  std::thread producer([&] {
    answer.SetResult("ready");
    resumedInsideSetResult = resumed;
  });
  // Joining orders the producer's writes before the reads below, which is why plain bools are
  // enough.
  producer.join();
  EXPECT_FALSE(resumedInsideSetResult);
  EXPECT_FALSE(resumed);
  engine->RunFrame(0.016);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(resumedOn, mainThread);
  EXPECT_FALSE(answer.TrySetResult("again")) << "a task completes once";
}

// `message` is taken by value because the coroutine uses it after the delay, when a temporary
// string passed by the caller is long gone.
Task<int> FailAfter(double seconds, std::string message) {
  co_await Delay(seconds);
  throw std::runtime_error(message);
}

TEST_F(TaskTest, AFailureReachesWhoeverAwaitsThroughEveryLevel) {
  // co_await binds tighter than +, so 1 would be added to the awaited value. The exception leaves
  // the expression first and passes through this coroutine to its own awaiter.
  auto middle = []() -> Task<int> { co_return co_await FailAfter(0.5, "no fill") + 1; };
  std::string caught;
  auto outer = [&]() -> Task<void> {
    try {
      co_await middle();
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  };
  Task<void> task = outer();
  engine->RunFor(0.5, 0.25);
  // The outer task counts as successful because it caught the exception itself.
  EXPECT_TRUE(task.isCompletedSuccessfully());
  EXPECT_EQ(caught, "no fill");
  EXPECT_EQ(log.Count(LogType::Exception), 0u) << "every failure was awaited";
}

TEST_F(TaskTest, AFailureNobodyLooksAtIsLoggedOnce) {
  struct Case {
    const char* name;
    std::function<void()> scenario;
    std::size_t logged;
  };
  // Reading the exception, directly or in a callback, marks the failure as seen and keeps it out
  // of the log. A task dropped at once still runs to its failure and is logged then. Cancellation
  // is not treated as a failure.
  const std::vector<Case> cases = {
      {"fire and forget", [] { FailAfter(0.1, "lost"); }, 1},
      {"kept and dropped unread",
       [&] {
         Task<int> kept = FailAfter(0.1, "lost");
         engine->RunFrame(0.2);
       },
       1},
      {"read through exception()",
       [&] {
         Task<int> kept = FailAfter(0.1, "lost");
         engine->RunFrame(0.2);
         EXPECT_TRUE(kept.exception());
       },
       0},
      {"read in a ContinueWith callback",
       [] { FailAfter(0.1, "lost").ContinueWith([](const Task<int>& done) { EXPECT_TRUE(done.exception()); }); }, 0},
      {"a canceled task", [] { FromException(std::make_exception_ptr(OperationCanceled())); }, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    engine = std::make_unique<Engine>();
    // Comes after the engine swap, so nothing the previous engine logs while going down counts for
    // this case.
    log.Clear();
    test.scenario();
    engine->RunFor(0.5, 0.25);
    EXPECT_EQ(log.Count(LogType::Exception), test.logged);
    if (test.logged) {
      EXPECT_TRUE(log.Contains(LogType::Exception, "Unobserved task exception: lost"));
    }
  }
}

TEST_F(TaskTest, ContinuationsRunInTheOrderTheyWereQueuedAndChainsFinishInOneDrain) {
  TaskCompletionSource<int> source;
  std::vector<std::string> order;
  auto awaiter = [&](std::string name) -> Task<int> {
    int value = co_await source.task();
    order.push_back(name);
    co_return value;
  };
  // Its inner awaiter starts waiting on the source during the call, so its place in line is where
  // chain() is called: after the callback and before "last".
  auto chain = [&]() -> Task<int> { co_return co_await awaiter("inner") * 10; };
  Task<int> first = awaiter("first");
  source.task().ContinueWith([&](const Task<int>&) { order.push_back("callback"); });
  Task<int> chained = chain();
  Task<int> last = awaiter("last");
  source.SetResult(4);
  // The source completes the inner task with 4, which queues the outer coroutine while the queue
  // is being emptied. It is still run in this frame and gives 4 * 10 = 40.
  engine->RunFrame(0.016);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "callback", "inner", "last"}));
  EXPECT_EQ(chained.Get(), 40) << "the outer coroutine resumed in the same drain";
}

TEST_F(TaskTest, AThrowingContinuationIsLoggedAndTheDrainGoesOn) {
  Task<void> done = CompletedTask();
  bool laterRan = false;
  // The task is complete before either callback is attached; both still get run. The exception
  // from this one is logged and does not come out of RunFrame.
  done.ContinueWith([](const Task<void>&) { throw std::runtime_error("bad handler"); });
  done.ContinueWith([&](const Task<void>&) { laterRan = true; });
  engine->RunFrame(0.016);
  EXPECT_TRUE(laterRan);
  EXPECT_TRUE(log.Contains(LogType::Exception, "A task continuation failed: bad handler"));
}

TEST_F(TaskTest, WhenAnyRacesAndWhenAllGathers) {
  TaskCompletionSource<std::string> lookup;
  // The result is the position in the list of the task that finished first, so 1 stands for the
  // delay.
  Task<std::size_t> race = WhenAny({lookup.task(), Delay(7.0)});
  engine->RunFor(6.0, 0.5);
  EXPECT_FALSE(race.isCompleted());
  engine->RunFor(1.0, 0.5);
  EXPECT_EQ(race.Get(), 1u) << "the time-out won";
  lookup.SetResult("late");
  EXPECT_EQ(WhenAny({lookup.task(), Delay(7.0)}).Get(), 0u) << "a complete task wins at once";

  TaskCompletionSource<int> a;
  TaskCompletionSource<void> b;
  // By the end of the next frame two of the three parts have failed, but `a` is open and keeps the
  // whole from completing. Once it is set, b's failure is the one passed on because b stands
  // before FailAfter in the list.
  Task<void> all = WhenAll({a.task(), b.task(), FailAfter(0.1, "second")});
  b.SetException(std::make_exception_ptr(std::runtime_error("first")));
  engine->RunFrame(0.2);
  EXPECT_FALSE(all.isCompleted()) << "waits for every part";
  a.SetResult(1);
  engine->RunFrame(0.2);
  ASSERT_TRUE(all.isFaulted());
  // Rethrowing after the text check lets EXPECT_THROW confirm the type as well, and makes a Get()
  // that does not throw a failure.
  EXPECT_THROW(
      try { all.Get(); } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first") << "the first failure in list order";
        throw;
      },
      std::runtime_error);
  EXPECT_TRUE(WhenAll({}).isCompletedSuccessfully());
  all = {};
  EXPECT_EQ(log.Count(LogType::Exception), 0u) << "WhenAll looked at every part's failure";
}

TEST_F(TaskTest, AWorkerCanWaitForAMainThreadResult) {
  TaskCompletionSource<int> mainThreadAnswer;
  Task<int> worker = RunOnWorker([answer = mainThreadAnswer.task()] { return answer.Get() + 1; });
  engine->RunFrame(0.016);
  // Must come before WaitForWorkers: the worker is blocked in Get() until this value arrives, so
  // waiting for it first would never end.
  mainThreadAnswer.SetResult(9);
  Tasks::WaitForWorkers();
  engine->RunFrame(0.016);
  EXPECT_EQ(worker.Get(), 10);
}

TEST_F(TaskTest, DestroyingTheEngineEndsWhatWaitsWithoutResumingIt) {
  // Its destructor shows that the locals of a suspended coroutine are destroyed even though its
  // remaining code never runs.
  struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
  };
  bool localDestroyed = false;
  bool resumed = false;
  auto waiter = [&]() -> Task<void> {
    Guard guard{&localDestroyed};
    co_await Delay(100.0);
    resumed = true;
  };
  Task<void> task = waiter();
  TaskCompletionSource<int> never;
  std::atomic<int> started{0};
  std::atomic<bool> workerStopped{false};
  Task<void> blocked = RunOnWorker([answer = never.task(), &workerStopped, &started] {
    ++started;
    try {
      answer.Get();
    } catch (const OperationCanceled&) {
      workerStopped = true;
    }
  });
  std::atomic<bool> tokenCanceled{false};
  // Neither job ends before the engine stops, and the test waits until both have started, so at
  // least two workers have to run at the same time.
  Task<void> watching = RunOnWorker([&](const CancellationToken& stop) {
    ++started;
    while (!stop.isCancellationRequested()) std::this_thread::yield();
    tokenCanceled = true;
  });
  // Only the coroutine in the long delay counts; the two worker jobs do not.
  EXPECT_EQ(Tasks::suspendedCount(), 1u);
  while (started < 2) std::this_thread::yield();  // work still queued would be dropped instead
  // Does not return until the running jobs have ended, so their flags can be checked straight
  // away.
  engine.reset();
  EXPECT_TRUE(localDestroyed);
  EXPECT_FALSE(resumed);
  // The abandoned task is neither completed nor canceled, so a holder that waits for completion
  // must not outlive the engine.
  EXPECT_FALSE(task.isCompleted());
  EXPECT_TRUE(workerStopped) << "a blocked wait ends when the engine stops";
  EXPECT_TRUE(tokenCanceled) << "running work is told to stop, and waited for";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TaskTest, WorkPostedToTheMainThreadRunsInTheNextDrainInOrder) {
  MainThread main = MainThread::Current();
  EXPECT_TRUE(main.IsCurrent());
  std::vector<std::string> ran;
  std::thread other([&] {
    EXPECT_FALSE(main.IsCurrent());
    main.Post([&] {
      ran.push_back("first");
      // Queued while the queue is being emptied, it runs in the same drain but behind "second",
      // which was already waiting.
      main.Post([&] { ran.push_back("posted during the drain"); });
    });
    main.Post([&] { ran.push_back("second"); });
  });
  other.join();
  EXPECT_TRUE(ran.empty());
  engine->RunFrame(0.016);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted during the drain"}));
  // The MainThread handle may outlive its engine; a later Post does nothing, and the list stays at
  // three entries.
  engine.reset();
  main.Post([&] { ran.push_back("after the engine"); });  // dropped, harmlessly
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace engine
