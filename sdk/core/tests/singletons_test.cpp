/*
 * Checks how the singleton bases make, share, give up and reset their instances: plain objects,
 * state kept per class, scene components, and the asynchronous forms of the first and third.
 * SingletonRegistry::Reset() is the common way back to a state without instances, and the scene
 * forms also depend on the life of the current engine. The asynchronous types store the callback
 * handed to Initialize(), so a test can report results late, twice or after the owner has gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/core/singletons/AsyncSingleton.h"
#include "sdk/core/singletons/AsyncSingletonBehaviour.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/core/singletons/Singleton.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel {
namespace {

using Result = InitializationResult;

// Each test starts with a fresh engine and no instance of any singleton.
class SingletonsTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine and the log capture already exist
  // at this reset.
  SingletonsTest() { SingletonRegistry::Reset(); }
  // A destructor body runs before the members are destroyed, so instances are let go while the
  // engine and the log capture are still there.
  ~SingletonsTest() override { SingletonRegistry::Reset(); }

  engine::Engine engine;
  engine::LogCapture capture;
};

// The counters are static so that they can be read after the instance has gone. The first is
// atomic because the constructor may run on whichever thread reads first; the second is plain
// because the resets run on the test's own thread.
struct Counted : Singleton<Counted> {
  Counted() { ++made; }
  ~Counted() { ++destroyed; }
  static inline std::atomic<int> made{0};
  static inline int destroyed = 0;
};

TEST_F(SingletonsTest, PlainSingletonIsMadeOnceEvenByConcurrentFirstReadsAndLetGoByReset) {
  Counted::made = 0;
  Counted::destroyed = 0;
  std::vector<Counted*> seen(8);
  // Holds the threads in a spin until all eight have been created, so their first reads overlap as
  // much as possible. Without it the first thread could finish before the last one started.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. The vector already has
    // its final size and each thread writes its own element, so no lock is needed.
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &Counted::Instance();
    });
  }
  go = true;
  // The joins must come before the vector is read; they make the threads' writes visible here.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Counted::made, 1);
  for (Counted* instance : seen) EXPECT_EQ(instance, &Counted::Instance());

  SingletonRegistry::Reset();
  EXPECT_EQ(Counted::destroyed, 1);
  Counted::Instance();
  EXPECT_EQ(Counted::made, 2);
}

// Class-level state that other threads may reach at any time is cleared in place, never destroyed.
struct PostedWork {
  // With this flag a reset calls Clear() on the object instead of destroying it. References taken
  // earlier, such as the one in the test below, therefore stay valid, but what they refer to is
  // emptied.
  static constexpr bool kOutlivesReset = true;
  std::vector<int> items;
  void Clear() { items.clear(); }
};

TEST_F(SingletonsTest, ClassStateThatOutlivesResetsIsClearedInPlace) {
  PostedWork& before = ClassState<PostedWork>::Get();
  before.items = {1, 2};
  SingletonRegistry::Reset();
  EXPECT_EQ(&ClassState<PostedWork>::Get(), &before);
  EXPECT_TRUE(before.items.empty());
}

// ---- scene singletons ----

struct Manager : SingletonBehaviour<Manager> {
  Manager* seenInAwake = nullptr;
  // Reads the instance from inside its own creation. This works only if the instance is recorded
  // before OnCreate() runs; otherwise the read would find none or start making another.
  void OnCreate() override { seenInAwake = Instance(); }
};

TEST_F(SingletonsTest, SceneSingletonIsMadeOnFirstReadAndKeptAcrossSceneLoads) {
  Manager* manager = Manager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->name(), "[Manager]");
  EXPECT_EQ(manager->sceneObject().scene(), engine.survivorsScene());
  EXPECT_EQ(manager->seenInAwake, manager);  // OnCreate runs once the instance is fixed
  EXPECT_EQ(Manager::Instance(), manager);
  // The manager's own object is the only one in the engine, so neither the read inside OnCreate()
  // nor the later ones made a second.
  EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(SingletonsTest, SceneSingletonUsesTheComponentAlreadyInTheScene) {
  engine::SceneObject placed = engine::SceneObject::Create("Placed");
  // Adding the component runs OnCreate(), whose read of Instance() takes up this very component.
  // The instance is thus fixed before AddComponent() returns.
  Manager* existing = placed.AddComponent<Manager>();
  // Counted after the object was placed, so an equal count later means that the read made no
  // object of its own.
  std::size_t objects = engine.objectCount();
  EXPECT_EQ(existing->seenInAwake, existing);  // read first from its own OnCreate
  EXPECT_EQ(Manager::Instance(), existing);
  EXPECT_EQ(engine.objectCount(), objects);  // nothing made
  EXPECT_NE(placed.scene(), engine.survivorsScene());  // and not marked to survive: its maker decides
}

// Unlike Manager it does not read Instance() on creation. A component of this type can therefore
// exist and be destroyed without ever having been fixed as the instance, which the cases below
// rely on.
struct Quiet : SingletonBehaviour<Quiet> {};

TEST_F(SingletonsTest, ReadsAfterDestroyOrQuitGiveNoneAndTheFirstSuchReadWarns) {
  const char* warning = "Quiet has already destroyed, returning null.";
  struct Case {
    const char* name;
    bool readBefore;  // the instance was fixed before the end
    bool quit;        // the end is the application quitting, else a destroy
  };
  const Case cases[] = {
      {"read first after a destroy", false, false},
      {"read first after quit", false, true},
      {"fixed, then destroyed", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SingletonRegistry::Reset();
    // Each case has its own engine, so the quit in one does not carry over into the next.
    engine::Engine local;
    capture.Clear();
    engine::SceneObject object = engine::SceneObject::Create("Old");
    Quiet* old = object.AddComponent<Quiet>();
    if (c.readBefore) {
      ASSERT_EQ(Quiet::Instance(), old);
    }
    if (c.quit) {
      local.Quit();
    } else {
      engine::SceneObject::Destroy(object);
      // A frame runs between the destroy and the reads, so the result does not depend on whether
      // Destroy() acts at once or at the end of the frame.
      local.RunFrame(0.016);
    }
    EXPECT_EQ(Quiet::Instance(), nullptr);
    EXPECT_EQ(Quiet::Instance(), nullptr);  // for good
    // Two reads have been made by now. An instance that was never fixed gives one warning, from
    // the first read; an instance fixed before its end gives none and just reads as null.
    EXPECT_EQ(capture.Count(engine::LogType::Warning), c.readBefore ? 0u : 1u);
    if (!c.readBefore) {
      EXPECT_TRUE(capture.Contains(engine::LogType::Warning, warning));
    }
  }
}

TEST_F(SingletonsTest, WhatASceneSingletonLearntUnderAnEngineGoesWithThatEngine) {
  {
    // No registry reset separates the two engines, so forgetting is left to the end of this one.
    // If it did not happen, Manager would hand back a destroyed component, and Quiet would stay
    // null and warn.
    engine::Engine first;
    ASSERT_NE(Manager::Instance(), nullptr);
    engine::SceneObject::Create("Extra").AddComponent<Quiet>();
  }  // Manager was fixed under it, and Quiet's destroy handler ran in it
  engine::Engine second;
  capture.Clear();
  Manager* manager = Manager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->sceneObject().scene(), second.survivorsScene());
  EXPECT_NE(Quiet::Instance(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 0u);
}

// ---- asynchronous singletons ----

struct Loader : AsyncSingleton<Loader> {
  using AsyncSingleton::Initialize;
  std::vector<SetResult> starts;
  // Keeps every callback, in order of the starts, so a test can choose which start answers first.
  // Overriding one overload hides the others of that name, so the using-declaration is needed for
  // the call without arguments.
  void Initialize(SetResult setResult) override { starts.push_back(std::move(setResult)); }
};

TEST_F(SingletonsTest, AsyncSingletonTakesOnlyTheFirstResult) {
  Loader& loader = Loader::Instance();
  std::vector<Result> heard;
  loader.WhenReady([&](Result result) { heard.push_back(result); });
  loader.Initialize();
  loader.Initialize();  // no guard: a second start
  ASSERT_EQ(loader.starts.size(), 2u);
  EXPECT_FALSE(loader.IsReady());
  EXPECT_TRUE(heard.empty());

  // The second start answers first and wins: what counts is the order of the results, not of the
  // starts. The waiter registered earlier hears this result, and the one added afterwards is
  // answered at once with the same value.
  loader.starts[1](Result::Initialized);
  loader.starts[0](Result::FailedToInitialize);  // later: ignored entirely
  EXPECT_TRUE(loader.IsReady());
  loader.WhenReady([&](Result result) { heard.push_back(result); });
  EXPECT_EQ(heard, (std::vector<Result>{Result::Initialized, Result::Initialized}));

  // Copied out because the reset destroys the loader together with its vector of callbacks. The
  // callback has to notice by itself that its owner has gone.
  Loader::SetResult stale = loader.starts[0];
  SingletonRegistry::Reset();
  stale(Result::Initialized);  // the instance is gone: nothing happens
  EXPECT_FALSE(Loader::Instance().IsReady());
}

struct Orchestrator : AsyncSingletonBehaviour<Orchestrator> {
  using AsyncSingletonBehaviour::Initialize;
  SetResult setResult;
  void Initialize(SetResult callback) override { setResult = std::move(callback); }
};

// Two kinds of listener are compared. Waiters are settled by the first result: in the second case
// the WhenInitialized() waiter is not called even when Initialized follows. State subscribers hear
// each change of value, whichever result brings it.
TEST_F(SingletonsTest, AsyncSceneSingletonServesWaitersOnceAndLaterResultsOnlyMoveTheState) {
  struct Case {
    Result first;
    Result second;
    std::vector<Result> stateHeard;  // State subscribers, after their first call
    int initializedCalls;
    int failedCalls;
  };
  const Case cases[] = {
      {Result::Initialized, Result::FailedToInitialize, {Result::Initialized, Result::FailedToInitialize}, 1, 0},
      {Result::FailedToInitialize, Result::Initialized, {Result::Initialized}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.first));
    SingletonRegistry::Reset();
    engine::Engine local;
    Orchestrator* orchestrator = Orchestrator::Instance();
    ASSERT_NE(orchestrator, nullptr);
    // The state starts out as FailedToInitialize. In the second case the first result equals it,
    // so State subscribers hear nothing until Initialized arrives, while the waiters are still
    // served by that first result.
    EXPECT_EQ(orchestrator->State().Value(), Result::FailedToInitialize);

    std::vector<Result> ready;
    std::vector<Result> state;
    int initialized = 0;
    int failed = 0;
    orchestrator->WhenReady([&](Result result) { ready.push_back(result); });
    orchestrator->WhenInitialized([&] { ++initialized; });
    orchestrator->WhenFailedToInitialize([&] { ++failed; });
    // Declared after the vector it writes to, so it disconnects before the vector is destroyed.
    // The init flag leaves out the call made on subscribing.
    engine::ScopedConnection watch =
        orchestrator->State().Subscribe([&](bool init, const Result& value) { if (!init) state.push_back(value); });
    orchestrator->Initialize();

    orchestrator->setResult(c.first);
    orchestrator->setResult(c.second);
    EXPECT_EQ(ready, std::vector<Result>{c.first});
    EXPECT_EQ(state, c.stateHeard);
    EXPECT_EQ(initialized, c.initializedCalls);
    EXPECT_EQ(failed, c.failedCalls);

    // After the first result: WhenReady answers with the current state; a When... waiter answers
    // at once only when the current state is its own.
    orchestrator->WhenReady([&](Result result) { ready.push_back(result); });
    EXPECT_EQ(ready.back(), c.second);
    orchestrator->WhenInitialized([&] { ++initialized; });
    // In the first case the state is now FailedToInitialize, so the new waiter is not called and
    // the count stays 1 + 0. In the second it is Initialized, so the waiter runs at once and the
    // count becomes 0 + 1.
    EXPECT_EQ(initialized, c.initializedCalls + (c.second == Result::Initialized ? 1 : 0));
  }
}

TEST_F(SingletonsTest, AResultReportedAfterTheComponentWasDestroyedIsDropped) {
  Orchestrator* orchestrator = Orchestrator::Instance();
  orchestrator->Initialize();
  // A copy, since the member goes away with the component.
  Orchestrator::SetResult late = orchestrator->setResult;
  engine::SceneObject::Destroy(orchestrator->sceneObject());
  engine.RunFrame(0.016);
  late(Result::Initialized);  // must not touch the destroyed component
  EXPECT_EQ(Orchestrator::Instance(), nullptr);
}

// A failure is as final as a success; the two values that come before a result are not.
TEST(InitializationResult, OnlyInitializedAndFailedToInitializeAreFinal) {
  EXPECT_TRUE(IsFinal(Result::Initialized));
  EXPECT_TRUE(IsFinal(Result::FailedToInitialize));
  EXPECT_FALSE(IsFinal(Result::Initializing));
  EXPECT_FALSE(IsFinal(Result::NotInitialized));
}

}  // namespace
}  // namespace QuillmoorGames::Toskel
