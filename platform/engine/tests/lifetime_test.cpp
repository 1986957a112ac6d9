/*
 * Checks that work bound to an owner stops once the owner's Lifetime has ended. A Lifetime offers
 * two ways: Guard wraps a callback so that it does nothing afterwards, and token() gives a
 * cancellation token for waits. The first tests use a Lifetime by itself or in a plain struct; the
 * rest use the one each component has, which ends before OnDestroyed. The list that a Holder
 * reports to has to be declared before the engine, because the engine's end still writes to it.
 */
#include "platform/async/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/async/Task.h"

namespace engine {
namespace {

// An owner that is not a component: a service that hands out callbacks bound to itself.
struct Service {
  std::vector<std::string> heard;
  // The callback captures a bare this, so only the guard keeps it from being used after the
  // service is gone.
  std::function<void(const std::string&)> Listener() {
    return lifetime.Guard([this](const std::string& text) { heard.push_back(text); });
  }
  // Declared last and so destroyed first: guarded callbacks are quiet before the list they write
  // to goes away.
  Lifetime lifetime;
};

TEST(LifetimeTest, AGuardedCallbackRunsWhileItsOwnerLivesAndIsQuietAfter) {
  auto service = std::make_unique<Service>();
  std::function<void(const std::string&)> listener = service->Listener();
  // Taken while the service lives; it stays readable after the service is gone and then reports
  // the cancellation.
  CancellationToken token = service->lifetime.token();
  listener("before");
  EXPECT_EQ(service->heard, std::vector<std::string>{"before"});
  EXPECT_FALSE(token.isCancellationRequested());

  service.reset();
  EXPECT_TRUE(token.isCancellationRequested());
  listener("after");  // would write into freed memory without the guard (the sanitizer build says so)
}

TEST(LifetimeTest, EndingCancelsTokensGivenBeforeAndAfter) {
  Lifetime lifetime;
  int calls = 0;
  auto guarded = lifetime.Guard([&calls] { ++calls; });
  CancellationToken before = lifetime.token();
  std::vector<std::string> canceled;
  CancellationRegistration registration = before.Register([&] { canceled.push_back("token callback"); });

  lifetime.End();
  EXPECT_TRUE(lifetime.ended());
  EXPECT_EQ(canceled, std::vector<std::string>{"token callback"}) << "the token's callbacks run inside End";
  EXPECT_TRUE(lifetime.token().isCancellationRequested()) << "a token asked for after the end is canceled";
  guarded();
  EXPECT_EQ(calls, 0);

  // A second End must not run the token's callbacks again, hence still one entry.
  lifetime.End();  // once only
  EXPECT_EQ(canceled.size(), 1u);
}

TEST(LifetimeTest, AGuardMadeBeforeAnyTokenWasAskedForStillGoesQuiet) {
  int calls = 0;
  std::function<void()> guarded;
  {
    Lifetime lifetime;
    guarded = lifetime.Guard([&calls] { ++calls; });
    guarded();
  }
  // Leaving the block destroyed the lifetime without a call to End. That is enough to silence the
  // guard, so the count stays at the 1 from inside the block.
  guarded();
  EXPECT_EQ(calls, 1);
}

// Records what it saw of its own lifetime when it was destroyed, and runs task work on `this`.
class Holder : public Component {
 public:
  explicit Holder(std::vector<std::string>* seen) : seen_(seen) {}
  int resumed = 0;

  // Passes this component's token on, so that the wait ends when the component does.
  Task<void> WaitThenCount(double seconds) { return CountAfter(this, seconds, lifetime().token()); }

 protected:
  // Both answers are taken at the moment of destruction, which shows that the lifetime ended
  // earlier.
  void OnDestroyed() override {
    seen_->push_back(std::string("ended ") + (lifetime().ended() ? "yes" : "no") + ", token " +
                     (lifetime().token().isCancellationRequested() ? "canceled" : "live"));
  }

 private:
  // Static, with the component as a plain pointer that doesn't keep it alive. When the token is
  // canceled, the coroutine stops at the co_await and the line that uses self is not reached;
  // without the token it would write to a dead component.
  static Task<void> CountAfter(Holder* self, double seconds, CancellationToken stop) {
    co_await Delay(seconds, stop);
    self->resumed += 1;
  }
  // Not owned; it must outlive the component, whose OnDestroyed writes to it.
  std::vector<std::string>* seen_;
};

TEST(ComponentLifetimeTest, EndsBeforeOnDestroyedWhicheverWayTheComponentGoes) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject, Holder*)> destroy;
  };
  // Four ways to go: the component itself or its object, at the end of a frame or at once, the
  // last through the parent.
  const Case cases[] = {
      {"the component at the end of the frame",
       [](Engine& engine, SceneObject, Holder* holder) {
         SceneObject::Destroy(holder);
         engine.RunFrame(0.1);
       }},
      {"the component at once", [](Engine&, SceneObject, Holder* holder) { SceneObject::DestroyNow(holder); }},
      {"its object at the end of the frame",
       [](Engine& engine, SceneObject object, Holder*) {
         SceneObject::Destroy(object);
         engine.RunFrame(0.1);
       }},
      {"its object's parent at once",
       [](Engine&, SceneObject object, Holder*) { SceneObject::DestroyNow(object.transform().parent().sceneObject()); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> seen;
    Engine engine;
    SceneObject parent = SceneObject::Create("Parent");
    SceneObject object = SceneObject::Create("Holder");
    object.transform().SetParent(parent.transform());
    Holder* holder = object.AddComponent<Holder>(&seen);
    EXPECT_FALSE(holder->lifetime().ended());
    test.destroy(engine, object, holder);
    // Exactly one entry: OnDestroyed ran once, and the lifetime had ended by then.
    EXPECT_EQ(seen, std::vector<std::string>{"ended yes, token canceled"});
  }
}

TEST(ComponentLifetimeTest, AComponentsLifetimeEndsWithItsEngine) {
  // Outside the block, so that it is still there when the engine's destructor destroys the Holder.
  std::vector<std::string> seen;
  {
    Engine engine;
    SceneObject::Create("Holder").AddComponent<Holder>(&seen);
  }
  EXPECT_EQ(seen, std::vector<std::string>{"ended yes, token canceled"});
}

TEST(ComponentLifetimeTest, ATaskResumedAfterItsComponentDiedDoesNothing) {
  LogCapture log;
  std::vector<std::string> seen;  // outlives the engine, whose end destroys the rest
  Engine engine;
  SceneObject object = SceneObject::Create("Holder");
  Holder* kept = object.AddComponent<Holder>(&seen);
  Holder* doomed = SceneObject::Create("Doomed").AddComponent<Holder>(&seen);
  Task<void> keptTask = kept->WaitThenCount(0.5);
  Task<void> doomedTask = doomed->WaitThenCount(0.5);
  bool continued = false;
  TaskCompletionSource<void> answer;
  // The answer's task belongs to the test and outlives the doomed component, so the guard alone
  // has to keep the continuation from running.
  answer.task().ContinueWith(doomed->lifetime().Guard([&continued](const Task<void>&) { continued = true; }));

  engine.RunFrame(0.1);
  // The component dies in the second frame, at 0.2 s, well before its wait of 0.5 s is over.
  SceneObject::Destroy(doomed->sceneObject());
  engine.RunFrame(0.1);  // destroyed at the end of this frame, its wait still open
  answer.SetResult();
  // Long enough for the kept component's wait to finish, and for the doomed one to resume if it
  // wrongly could.
  engine.RunFor(1.0, 0.1);

  EXPECT_TRUE(keptTask.isCompletedSuccessfully());
  EXPECT_EQ(kept->resumed, 1);
  EXPECT_TRUE(doomedTask.isCanceled()) << "the coroutine stopped at its wait, never touching the dead component";
  EXPECT_FALSE(continued);
  // A canceled wait is a normal end and is not logged as an exception.
  EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

}  // namespace
}  // namespace engine
