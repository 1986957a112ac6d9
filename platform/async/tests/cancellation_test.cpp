/*
 * Checks the order, count and timing of cancellation callbacks, using tokens taken from sources
 * and the registrations they return. Each registration is kept in a local, so it stays alive
 * across the Cancel it is tested against. The later tests cover a token with no source, links
 * between sources, and disposal while the callback runs, from another thread and from the callback
 * itself.
 */
#include "platform/async/Cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

TEST(Cancellation, CallbacksRunOnceInRegistrationOrderAndAThrowingOneDoesNotStopTheRest) {
  LogCapture log;
  CancellationTokenSource source;
  std::vector<std::string> calls;
  CancellationRegistration first = source.token().Register([&] { calls.push_back("first"); });
  CancellationRegistration failing = source.token().Register([&] {
    calls.push_back("failing");
    throw std::runtime_error("listener broke");
  });
  CancellationRegistration disposed = source.token().Register([&] { calls.push_back("disposed"); });
  CancellationRegistration last = source.token().Register([&] { calls.push_back("last"); });
  disposed.Dispose();
  source.Cancel();
  // The second Cancel must add nothing, or calls would hold more than the three names expected
  // below.
  source.Cancel();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "failing", "last"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "A cancellation callback failed: listener broke"));

  // Emptied so that the next check sees only what the late registration adds.
  calls.clear();
  CancellationRegistration late = source.token().Register([&] { calls.push_back("late"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"late"})) << "a canceled token calls back at once";
  EXPECT_THROW(source.token().ThrowIfCancellationRequested(), OperationCanceled);
}

TEST(Cancellation, ADefaultTokenNeverCancelsAndALinkedSourceFollowsItsParents) {
  CancellationToken none;
  EXPECT_FALSE(none.canBeCanceled());
  bool called = false;
  CancellationRegistration kept = none.Register([&] { called = true; });
  EXPECT_FALSE(called);

  CancellationTokenSource a;
  CancellationTokenSource b;
  // The default token sits among the parents to show that one which can never cancel is accepted
  // and does not hide b.
  CancellationTokenSource linked = CancellationTokenSource::CreateLinked({a.token(), none, b.token()});
  EXPECT_FALSE(linked.isCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.isCancellationRequested());
  EXPECT_FALSE(a.isCancellationRequested()) << "links go one way";
}

TEST(Cancellation, DisposingWaitsForACallbackRunningOnAnotherThread) {
  CancellationTokenSource source;
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  CancellationRegistration registration = source.token().Register([&] {
    entered = true;
    while (!release) std::this_thread::yield();
    finished = true;
  });
  std::thread canceller([&] { source.Cancel(); });
  while (!entered) std::this_thread::yield();
  // The callback spins until release is set and Dispose blocks this thread, so a third thread has
  // to set it.
  std::thread releaser([&] {
    std::this_thread::yield();
    release = true;
  });
  registration.Dispose();
  EXPECT_TRUE(finished) << "Dispose returned while the callback still ran";
  canceller.join();
  releaser.join();
}

TEST(Cancellation, ACallbackMayDisposeItsOwnRegistration) {
  CancellationTokenSource source;
  // Declared before Register so that the lambda can capture it and find the assigned registration
  // when Cancel runs.
  CancellationRegistration registration;
  bool called = false;
  registration = source.token().Register([&] {
    called = true;
    // Waiting for the running callback here would hang, as this is that callback.
    registration.Dispose();
  });
  source.Cancel();
  EXPECT_TRUE(called);
}

}  // namespace
}  // namespace engine
