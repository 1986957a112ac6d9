/*
 * Checks TimeoutManager by running engine frames of half a second and watching which listeners are
 * called, when and in what order. The tests add listeners that append a name to the fixture's
 * calls list, move real time on with RunUntil, then compare the list and the context's state with
 * what is expected. A listener named by a function, or by an object and a member function, is
 * stopped by naming it again; a lambda has no name, so its life hangs on the ScopedConnection kept
 * for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/testing/FreshState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

// No test creates this context: the manager has it from the start, and the tests expect it to run
// out at 10 s.
constexpr std::string_view kInit = TimeoutManager::InitializationContext;

// The 1e-9 in RunUntil absorbs rounding: a clock that stands a hair below the target counts as
// having reached it, instead of running one more frame and ending 0.5 s late.
class Timeouts : public ::testing::Test {
 protected:
  // Frames of 0.5 s of real time until `seconds` since the start.
  void RunUntil(double seconds) {
    while (engine::Time::realSecondsSinceStart() + 1e-9 < seconds) engine.RunFrame(0.5);
  }

  // Members are built from top to bottom, so the engine exists before Instance() is first read.
  // They are destroyed in reverse: listening gives up its connections while calls, which the
  // lambdas write to, is still there.
  testing::FreshState fresh;
  engine::Engine engine;
  TimeoutManager* timeouts = TimeoutManager::Instance();
  std::vector<std::string> calls;
  std::vector<engine::ScopedConnection> listening;  // the unnamed listeners, kept for the whole test
};

// A service-like listener that names its handler, as every service does on start and on stop.
struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  // Needed just by OnTimeoutStopListening; listeners registered with OnTimeout may leave it null.
  TimeoutManager* timeouts = nullptr;
  void OnTimeout() { calls->push_back(name); }
  // Removes itself in the middle of its own call, so it must be registered on kInit with this same
  // member function, or the stop would match nothing.
  void OnTimeoutStopListening() {
    calls->push_back(name);
    timeouts->StopListeningForTimeout(kInit, this, &Listener::OnTimeoutStopListening);
  }
};

TEST_F(Timeouts, ListenersShareTheFirstListenersDeadlineAndLateOnesAreCalledAtOnce) {
  Listener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
  timeouts->StartListeningForTimeout(kInit, &a, &Listener::OnTimeout);
  RunUntil(6);
  // b joins at 6 s and is still called at 10 s, after 4 s: joining a running wait does not extend
  // or restart it.
  timeouts->StartListeningForTimeout(kInit, &b, &Listener::OnTimeout);
  // The last frame before the deadline, which shows that nothing is called early.
  RunUntil(9.5);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(timeouts->HasTimedOut(kInit));
  RunUntil(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(timeouts->HasTimedOut(kInit));
  // Listeners are dropped once called, so a context that has run out holds none.
  EXPECT_EQ(timeouts->ListenerCount(kInit), 0u);

  RunUntil(12);
  // No frame runs between this call and the check below, so c must be called inside
  // StartListeningForTimeout itself.
  timeouts->StartListeningForTimeout(kInit, &c, &Listener::OnTimeout);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(timeouts->ListenerCount(kInit), 0u);

  // A former listener stopping after the fact changes nothing.
  timeouts->StopListeningForTimeout(kInit, &a, &Listener::OnTimeout);
  EXPECT_TRUE(timeouts->HasTimedOut(kInit));
}

TEST_F(Timeouts, TheWaitIsRealTimeAndIgnoresTheTimeScale) {
  // With a scale of 0 game time stands still, and a wait measured in it would not end. The four
  // frames up to 2 s still count as real time.
  engine::Time::setTimeScale(0);
  timeouts->CreateContext("PrivacyPolicy", 2);
  listening.push_back(timeouts->StartListeningForTimeout("PrivacyPolicy", [&] { calls.push_back("privacy"); }));
  RunUntil(2);
  EXPECT_EQ(calls, std::vector<std::string>{"privacy"});
}

// A free function has no object to record into, so the count is a global, and the test that uses
// it sets it back to zero first.
int freeCalls = 0;
void FreeListener() { ++freeCalls; }

TEST_F(Timeouts, ANamedListenerJoinsOnceAndCanBeStoppedByNamingItAgain) {
  Listener a{&calls, "a"}, b{&calls, "b"};
  freeCalls = 0;
  timeouts->StartListeningForTimeout(kInit, &FreeListener);
  // The same function again, or below the same object and member function, is the same listener
  // and adds nothing.
  timeouts->StartListeningForTimeout(kInit, &FreeListener);
  timeouts->StartListeningForTimeout(kInit, &a, &Listener::OnTimeout);
  timeouts->StartListeningForTimeout(kInit, &a, &Listener::OnTimeout);
  timeouts->StartListeningForTimeout(kInit, &b, &Listener::OnTimeout);
  // Two lambdas with the same text are two listeners, since nothing names them as equal.
  listening.push_back(timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("lambda"); }));
  listening.push_back(timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("lambda"); }));
  // FreeListener, a and b count once despite the repeats, and the two lambdas make five.
  EXPECT_EQ(timeouts->ListenerCount(kInit), 5u);
  timeouts->StopListeningForTimeout(kInit, &b, &Listener::OnTimeout);
  // a is registered under kInit, so stopping it in another context must leave it in place; its
  // call is expected below.
  timeouts->StopListeningForTimeout("Unknown", &a, &Listener::OnTimeout);
  RunUntil(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "lambda", "lambda"}));
  EXPECT_EQ(freeCalls, 1);
}

TEST_F(Timeouts, ListenersMayStopWhileCalledAndOneThatThrowsDoesNotSilenceTheRest) {
  engine::LogCapture log;
  Listener self{&calls, "stops itself", timeouts}, later{&calls, "stopped by an earlier one"};
  timeouts->StartListeningForTimeout(kInit, &self, &Listener::OnTimeoutStopListening);
  listening.push_back(timeouts->StartListeningForTimeout(kInit, [&] {
    calls.push_back("stops the next");
    // later is still due in the same pass, so the manager has to notice the removal before it gets
    // there; a plain copy of the list made beforehand would still call it.
    timeouts->StopListeningForTimeout(kInit, &later, &Listener::OnTimeout);
  }));
  timeouts->StartListeningForTimeout(kInit, &later, &Listener::OnTimeout);
  listening.push_back(timeouts->StartListeningForTimeout(kInit, [] { throw std::runtime_error("handler broke"); }));
  listening.push_back(timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("last"); }));
  RunUntil(10);
  // The throwing handler sits between the second and third names, so "last" proves that the pass
  // went on after the exception.
  EXPECT_EQ(calls, (std::vector<std::string>{"stops itself", "stops the next", "last"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "A listener of InitializationContext failed: handler broke"));
}

// A context made again while its wait runs: the earlier wait still raises it, as every wait does.
TEST_F(Timeouts, EveryWaitOfAContextMadeAgainRaisesIt) {
  // This wait runs from 0 to 5 s, and the one started at 3 s runs to 8 s.
  timeouts->CreateContext("FirstAd", 5);
  listening.push_back(timeouts->StartListeningForTimeout("FirstAd", [&] { calls.push_back("x"); }));
  RunUntil(3);
  timeouts->CreateContext("FirstAd", 5);
  listening.push_back(timeouts->StartListeningForTimeout("FirstAd", [&] { calls.push_back("y"); }));
  RunUntil(5);
  // y joined after the second CreateContext, yet the first wait's end at 5 s calls it together
  // with x.
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(timeouts->HasTimedOut("FirstAd"));

  // Clears the timed-out mark but leaves the second wait running. Because of the cleared mark, z
  // is kept as a waiting listener instead of being called at once, and the size stays 2.
  timeouts->ResetTimeout("FirstAd");
  EXPECT_FALSE(timeouts->HasTimedOut("FirstAd"));
  listening.push_back(timeouts->StartListeningForTimeout("FirstAd", [&] { calls.push_back("z"); }));
  EXPECT_EQ(calls.size(), 2u);
  RunUntil(8);  // the second wait
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(Timeouts, AListenerThatMakesItsContextAgainKeepsTheNewListenersForTheNewWait) {
  timeouts->CreateContext("Retry", 1);
  listening.push_back(timeouts->StartListeningForTimeout("Retry", [&] {
    calls.push_back("first");
    // Making the context again inside the handler must clear its timed-out mark before the next
    // line, or the new listener would be called on the spot.
    timeouts->CreateContext("Retry", 2);
    listening.push_back(timeouts->StartListeningForTimeout("Retry", [&] { calls.push_back("second"); }));
  }));
  RunUntil(1);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_FALSE(timeouts->HasTimedOut("Retry"));
  // The new listener was added during the pass that called the old one, and must survive the
  // clearing of called listeners. Its wait ends at 1 + 2 = 3 s.
  EXPECT_EQ(timeouts->ListenerCount("Retry"), 1u);
  RunUntil(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// The connection of an unnamed listener is its only way out: dropping or disconnecting it stops
// the listener, also while the context calls its listeners, and it outlives the manager safely.
TEST_F(Timeouts, AnUnnamedListenersConnectionStopsItAndOutlivesTheManager) {
  engine::ScopedConnection dropped = timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("dropped"); });
  engine::ScopedConnection stopped = timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("stopped"); });
  // Declared empty ahead of first, whose lambda captures it by reference, and filled after first
  // is registered, so that its turn comes later in the pass.
  engine::ScopedConnection later;
  engine::ScopedConnection first = timeouts->StartListeningForTimeout(kInit, [&] {
    calls.push_back("first");
    later.Disconnect();
  });
  later = timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("later"); });
  engine::ScopedConnection kept = timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("kept"); });
  { engine::ScopedConnection gone = std::move(dropped); }
  stopped.Disconnect();
  // first, later and kept remain; dropped went with the inner scope and stopped was disconnected.
  EXPECT_EQ(timeouts->ListenerCount(kInit), 3u);
  EXPECT_TRUE(kept.connected());
  EXPECT_FALSE(stopped.connected());

  RunUntil(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "kept"}));
  EXPECT_FALSE(kept.connected());  // called once and dropped

  // A context that has run out calls at once and keeps nothing to connect to.
  engine::ScopedConnection atOnce = timeouts->StartListeningForTimeout(kInit, [&] { calls.push_back("at once"); });
  EXPECT_EQ(calls.back(), "at once");
  EXPECT_FALSE(atOnce.connected());

  timeouts->CreateContext("Outlives", 5);
  engine::ScopedConnection outlives = timeouts->StartListeningForTimeout("Outlives", [&] { calls.push_back("x"); });
  // Destroys the manager while a wait is running and a connection is still held. The timeouts
  // pointer is not used after this; just the connection is asked.
  engine::SceneObject::DestroyNow(timeouts->sceneObject());
  EXPECT_FALSE(outlives.connected());
  outlives.Disconnect();
}

TEST_F(Timeouts, UnknownContextsAnswerNoAndChangeNothing) {
  EXPECT_FALSE(timeouts->HasTimedOut("Nothing"));
  timeouts->ResetTimeout("Nothing");
  // The cast gives the null pointer the type of a free function, the same form in which
  // FreeListener is passed.
  timeouts->StopListeningForTimeout("Nothing", static_cast<void (*)()>(nullptr));
  EXPECT_EQ(timeouts->ListenerCount("Nothing"), 0u);
  // Asked a second time to show that the reset and the stop did not bring a timed-out context into
  // being.
  EXPECT_FALSE(timeouts->HasTimedOut("Nothing"));
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Managers
