/*
 * Pins down the rules of Subject, a value cell that calls its subscribers when the value changes.
 * Subscribing calls the new callback at once with init set to true; later calls come from
 * SetValue() with init set to false. The tests cover which values count as equal, the order of
 * calls, removal, exceptions, changes made from inside a callback, and subscribing from several
 * threads. Many callbacks skip the init call so that their lists hold changes alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/Subject.h"
#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::Toskel {
namespace {

using Calls = std::vector<std::pair<bool, double>>;

// Equality here is not plain ==. NaN stored over NaN counts as unchanged, though NaN == NaN is
// false, while 0.0 and -0.0 are equal as usual. Otherwise a cell holding NaN would notify on every
// store.
TEST(Subject, StoringAnEqualValueCallsNobody) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double initial;
    double stored;
    bool change;
  };
  const Case cases[] = {
      {1.0, 1.0, false}, {0.0, -0.0, false}, {nan, nan, false}, {1.0, 2.0, true}, {nan, 0.0, true}, {0.0, nan, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.initial << " <- " << c.stored);
    Subject<double> cell(c.initial);
    Calls calls;
    engine::ScopedConnection connection = cell.Subscribe([&](bool init, const double& value) { calls.emplace_back(init, value); });
    cell.SetValue(c.stored);
    // One call comes from subscribing itself; a second appears only if the store was a change.
    EXPECT_EQ(calls.size(), c.change ? 2u : 1u);
  }
}

TEST(Subject, SubscribeAddsThenCallsAtOnceWithInitTrue) {
  Subject<InitializationResult> state(InitializationResult::NotInitialized);
  std::vector<std::pair<bool, InitializationResult>> calls;
  // A callback that stores a new value during its first call is already subscribed and hears it.
  state.Subscribe([&](bool init, const InitializationResult& value) {
    calls.emplace_back(init, value);
    // Runs while Subscribe() is still inside its first call. The init test also stops the
    // recursion, since the nested call arrives with init set to false.
    if (init) state.SetValue(InitializationResult::Initializing);
  });
  EXPECT_EQ(calls, (std::vector<std::pair<bool, InitializationResult>>{
                       {true, InitializationResult::NotInitialized},
                       {false, InitializationResult::Initializing},
                   }));
  EXPECT_EQ(static_cast<InitializationResult>(state), InitializationResult::Initializing);
  // An empty callback is not added: the connection reports itself as not connected and the count
  // stays at 1.
  EXPECT_FALSE(state.Subscribe(Subject<InitializationResult>::SubscriptionCallback()).connected());
  EXPECT_EQ(state.subscriberCount(), 1u);
}

// A subscriber made of an object and a method can be named again when unsubscribing, which a
// lambda cannot. The two instances differ by object alone, so removing b must leave a in place.
struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void OnChanged(bool init, const int& value) { calls->push_back(name + (init ? " init " : " ") + std::to_string(value)); }
};

TEST(Subject, NamedCallbacksAddedTwiceAreCalledTwiceAndUnsubscribeRemovesOneAddition) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
  Subject<int> cell(0);
  cell.Subscribe(&a, &Listener::OnChanged);
  cell.Subscribe(&b, &Listener::OnChanged);
  cell.Subscribe(&a, &Listener::OnChanged);
  // Drops the three init calls so that the list holds just the change.
  calls.clear();
  cell.SetValue(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "b 1", "a 1"}));

  cell.Unsubscribe(&a, &Listener::OnChanged);  // the most recent addition of a
  cell.Unsubscribe(&b, &Listener::OnChanged);
  cell.Unsubscribe(&b, &Listener::OnChanged);  // no longer added: ignored
  calls.clear();
  cell.SetValue(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a 2"}));
}

// The value is stored before anyone is called, so it stays 5 although the exception leaves
// SetValue(). The first subscriber has heard 5 by then; the third, which would have added -5, is
// not reached.
TEST(Subject, AThrowingSubscriberStopsTheOnesAfterItButTheValueIsStored) {
  Subject<int> cell(0);
  std::vector<int> heard;
  cell.Subscribe([&](bool init, const int& value) { if (!init) heard.push_back(value); });
  cell.Subscribe([](bool init, const int&) { if (!init) throw std::runtime_error("subscriber failed"); });
  cell.Subscribe([&](bool init, const int& value) { if (!init) heard.push_back(-value); });
  EXPECT_THROW(cell.SetValue(5), std::runtime_error);
  EXPECT_EQ(cell.Value(), 5);
  EXPECT_EQ(heard, (std::vector<int>{5}));
}

TEST(Subject, ChangesDuringANotificationFollowTheSnapshotRules) {
  Subject<int> cell(0);
  std::vector<std::string> calls;
  engine::Connection second;
  engine::ScopedConnection added;
  cell.Subscribe([&](bool init, const int& value) {
    // The first call happens inside Subscribe(), before the connection named second has been
    // assigned, so there is nothing to do yet.
    if (init) return;
    calls.push_back("first " + std::to_string(value));
    second.Disconnect();  // removed mid-notification: not called any more
    // The nested change calls this callback again; the check keeps it from adding another
    // subscriber then.
    if (!added.connected()) {
      added = cell.Subscribe([&](bool init2, const int& v) { calls.push_back((init2 ? "new init " : "new ") + std::to_string(v)); });
    }
    if (value == 1) cell.SetValue(2);  // a nested change; the outer notification still hands out 1
  });
  second = cell.Subscribe([&](bool init, const int& value) { if (!init) calls.push_back("second " + std::to_string(value)); });
  cell.Subscribe([&](bool init, const int& value) { if (!init) calls.push_back("third " + std::to_string(value)); });
  cell.SetValue(1);
  // The outer change to 1 goes to the subscribers present when it began. The first one removes the
  // second, adds a new one and sets 2, which is delivered in full to first, third and new. The
  // outer round then resumes: second is skipped, third hears 1, and the new one is not part of it.
  // So third hears 1 last although the cell holds 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "new init 1", "first 2", "third 2", "new 2", "third 1"}));
}

TEST(Subject, ConcurrentSubscribesAndRemovalsAreNotLost) {
  Subject<int> cell(0);
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread appends to its own inner vector, so the test
  // itself needs no lock.
  std::vector<std::vector<engine::Connection>> kept(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        engine::Connection connection = cell.Subscribe([](bool, const int&) {});
        if (i % 2) {
          connection.Disconnect();
        } else {
          kept[t].push_back(connection);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Each thread removes its 100 odd-numbered subscriptions and keeps 100, which makes 8 * 200 / 2
  // = 800. A lost addition would lower the count and a lost removal would raise it.
  EXPECT_EQ(cell.subscriberCount(), static_cast<std::size_t>(kThreads * kPerThread / 2));
}

}  // namespace
}  // namespace QuillmoorGames::Toskel
