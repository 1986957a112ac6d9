/*
 * Checks signals through what a listener sees: which slots run, in which emit, and when a
 * connection ends. The tests cover changes made by a slot during an emit, a slot that throws,
 * handing a connection around, and either the listener or the signal being destroyed first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Signal.h"

namespace engine {
namespace {

TEST(Signals, SlotsConnectedOrCutDuringAnEmitAndAThrowingSlot) {
  Signal<void(int)> signal;
  std::vector<std::string> calls;
  // Declared before the first slot is connected because that slot captures it by reference; it is
  // filled in below, before the first emit.
  ScopedConnection second;
  ScopedConnection first = signal.Connect([&](int value) {
    calls.push_back("first " + std::to_string(value));
    second.Disconnect();                                            // cut later in this emit: not called
    // from the next emit on, and kept past this slot's connection on purpose
    (void)signal.Connect([&](int v) { calls.push_back("late " + std::to_string(v)); }).release();
  });
  second = signal.Connect([&](int) { calls.push_back("second"); });
  // Emit fixes the slot count at the start, so the slot added by "first" waits. "second" is still
  // in the list but marked as disconnected, so it is skipped.
  signal.Emit(1);
  // Without this, the second emit would run "first" again and add another late slot.
  first.Disconnect();
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "late 2"}));

  Signal<void()> throwing;
  auto cut = throwing.Connect([] {});
  ScopedConnection thrower = throwing.Connect([] { throw std::runtime_error("slot failed"); });
  cut.Disconnect();
  // The exception reaches the caller, while the emit count still drops back to zero as the stack
  // unwinds.
  EXPECT_THROW(throwing.Emit(), std::runtime_error);
  thrower.Disconnect();
  EXPECT_TRUE(throwing.empty());
  EXPECT_EQ(throwing.slotCount(), 0u);
}

// What a scoped connection does with its slot as it is kept, moved, assigned over, released or
// dropped, seen from the slot's calls on the next emit.
TEST(Signals, AConnectionLastsAsLongAsItsScopeOrIsReleasedOnPurpose) {
  struct Case {
    const char* name;
    std::function<void(ScopedConnection&, ScopedConnection& elsewhere, Connection& released)> handle;
    bool called;
  };
  // The flag says whether the slot should still be connected once the handler has returned, that
  // is, whether some holder kept it or it was released without being cut.
  const Case cases[] = {
      {"kept", [](ScopedConnection&, ScopedConnection&, Connection&) {}, true},
      {"dropped", [](ScopedConnection& connection, ScopedConnection&, Connection&) { connection = {}; }, false},
      {"moved elsewhere",
       [](ScopedConnection& connection, ScopedConnection& elsewhere, Connection&) { elsewhere = std::move(connection); },
       true},
      {"moved elsewhere, which is dropped",
       [](ScopedConnection& connection, ScopedConnection&, Connection&) { ScopedConnection brief = std::move(connection); },
       false},
      {"released, then its scope ends",
       [](ScopedConnection& connection, ScopedConnection&, Connection& released) {
         released = connection.release();
         EXPECT_FALSE(connection.connected());
         // The connection is already empty after release(), so assigning over it disconnects
         // nothing.
         connection = {};
       },
       true},
      {"released, then disconnected by hand",
       [](ScopedConnection& connection, ScopedConnection&, Connection& released) {
         released = connection.release();
         released.Disconnect();
       },
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The signal and the counter are declared before the connections, so they outlive them.
    Signal<void()> signal;
    int calls = 0;
    Connection released;
    ScopedConnection elsewhere;
    // The temporary Sink only passes the slot on to the signal, so it can go at the end of this
    // statement.
    ScopedConnection connection = Sink<void()>(signal).Connect([&] { ++calls; });
    test.handle(connection, elsewhere, released);
    signal.Emit();
    EXPECT_EQ(calls, test.called ? 1 : 0);
    EXPECT_EQ(signal.slotCount(), test.called ? 1u : 0u);
    // Whichever object now holds the connection must agree with the signal's own count.
    EXPECT_EQ(connection.connected() || elsewhere.connected() || released.connected(), test.called);
  }
}

TEST(Signals, ADestroyedListenerIsNeverCalledAndASignalMayGoFirst) {
  struct Listener {
    // The slot captures this, so a Listener must stay at one address while connected.
    explicit Listener(Sink<void(int)> changed, std::vector<int>& heard)
        : heard(heard), listening(changed.Connect([this](int value) { this->heard.push_back(value); })) {}
    std::vector<int>& heard;
    // Declared last, so it is destroyed first and cuts the slot before the rest of the listener
    // goes.
    ScopedConnection listening;
  };
  std::vector<int> heard;
  auto signal = std::make_unique<Signal<void(int)>>();
  auto listener = std::make_unique<Listener>(*signal, heard);
  signal->Emit(1);
  listener.reset();
  signal->Emit(2);  // would touch freed memory if the listener were still connected
  EXPECT_EQ(heard, std::vector<int>{1});

  Listener outliving(*signal, heard);
  signal.reset();  // the connection outlives its signal and lets go quietly
  // The connection holds only a weak pointer to the signal's core, which can no longer be locked.
  EXPECT_FALSE(outliving.listening.connected());
}

}  // namespace
}  // namespace engine
