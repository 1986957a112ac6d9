/*
 * Checks how the managers turn engine events into pause state, save signals, back-key signals and
 * running routines. StartedManagers clears the shared state, builds an engine, injects both
 * managers as start-up would, and counts save signals. The tests then send focus, pause, quit and
 * key events to the engine and read the managers through their static accessors. Destroying
 * objects and key input need a frame to take effect, so RunFrame comes before the checks that
 * depend on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LoadHooks.h"
#include "platform/base/Log.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/testing/FreshState.h"

namespace QuillmoorGames::Toskel::Managers {
namespace {

// Matches the registered name as text, so renaming a hook at its registration needs the same
// change in the tests.
bool HasHook(engine::LoadPhase phase, const std::string& name) {
  auto hooks = engine::LoadHooks::InPhase(phase);
  return std::any_of(hooks.begin(), hooks.end(), [&](const engine::LoadHook& hook) { return hook.name == name; });
}

// The app's start-up as far as these managers go: both hooks, then frames.
class StartedManagers : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the state is fresh and the engine exists when
  // the managers are injected. The injection order follows the load phases: events before the
  // scene loads, pause state after it.
  StartedManagers() {
    GlobalEventsManager::Inject();
    PauseStateManager::Inject();
    saving = GlobalEventsManager::Save().Subscribe([this] { ++saves; });
    engine.RunFrame(0.016);
  }

  // Declared first so that it is destroyed last, after the connection and the engine have gone.
  testing::FreshState fresh;
  engine::Engine engine;
  engine::ScopedConnection saving;
  int saves = 0;
};

TEST(ManagerHooks, RunInThePhasesTheStartUpNeeds) {
  EXPECT_TRUE(HasHook(engine::LoadPhase::BeforeSceneLoad, "GlobalEventsManager::Inject"));
  EXPECT_TRUE(HasHook(engine::LoadPhase::AfterSceneLoad, "PauseStateManager::Inject"));
}

// A save follows a change of the paused value, not an event as such. Losing focus sets it and
// regaining focus clears it; losing focus while already paused leaves the count at 3.
TEST_F(StartedManagers, PauseAndFocusChangesSetPausedAndEachChangeSaves) {
  struct Step {
    const char* name;
    void (engine::Engine::*event)(bool);
    bool argument;
    bool paused;
    int saves;
  };
  // The steps build on one another: the paused value and the save count carry over, so reordering
  // them changes the expected numbers.
  const std::vector<Step> steps = {
      {"focus lost", &engine::Engine::SetApplicationFocused, false, true, 1},
      {"focus regained", &engine::Engine::SetApplicationFocused, true, false, 2},
      {"paused", &engine::Engine::SetApplicationPaused, true, true, 3},
      {"focus lost while paused: no change", &engine::Engine::SetApplicationFocused, false, true, 3},
      {"resumed", &engine::Engine::SetApplicationPaused, false, false, 4},
      {"focus regained while not paused: no change", &engine::Engine::SetApplicationFocused, true, false, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    (engine.*step.event)(step.argument);
    EXPECT_EQ(PauseStateManager::Paused().Value(), step.paused);
    EXPECT_EQ(saves, step.saves);
  }
}

// With an external getter that answers false, losing focus no longer means paused, so nothing
// changes and nothing is saved.
TEST_F(StartedManagers, TheExternalGetterDecidesWhatLosingFocusMeansAndCannotBeEmptied) {
  PauseStateManager* manager = PauseStateManager::Instance();
  manager->SetExternalPauseStateGetter([] { return false; });
  // Caught by hand instead of with a throw macro because the exact text is compared as well.
  try {
    manager->SetExternalPauseStateGetter({});
    ADD_FAILURE() << "an empty getter was taken";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "You cannot set a null external pause state getter (Parameter 'externalPauseStateGetter')");
  }
  // Still not paused, which also shows that the refused empty getter left the earlier one in
  // place.
  engine.SetApplicationFocused(false);
  EXPECT_FALSE(PauseStateManager::Paused().Value());
  EXPECT_EQ(saves, 0);
}

// Exactly one: a further save on the way out, through a pause change for instance, would show up
// as 2.
TEST_F(StartedManagers, QuittingSavesOnce) {
  engine.Quit();
  EXPECT_EQ(saves, 1);
}

TEST_F(StartedManagers, TheManagerIsTheInjectedObjectAndStopsListeningWhenDestroyed) {
  GlobalEventsManager* manager = GlobalEventsManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->sceneObject().name(), "Global Events Manager");
  EXPECT_EQ(manager->sceneObject().scene(), engine.survivorsScene());
  // The one subscriber is the manager's own listener, which the destruction below has to take
  // away.
  EXPECT_EQ(PauseStateManager::Paused().subscriberCount(), 1u);

  engine::SceneObject::Destroy(manager->sceneObject());
  engine.RunFrame(0.016);
  EXPECT_EQ(PauseStateManager::Paused().subscriberCount(), 0u);
  // With the listener gone, the loss of focus reaches no one who would signal a save.
  engine.SetApplicationFocused(false);
  EXPECT_EQ(saves, 0);
  // The accessor gives null once the object is destroyed, so callers have to check it.
  EXPECT_EQ(GlobalEventsManager::Instance(), nullptr);
}

TEST_F(StartedManagers, TheBackKeyTellsWhichUiOwnsIt) {
  engine::LogCapture log;
  // Optional entries, because a press with no active UI is still reported, as an empty value.
  std::vector<std::optional<std::string>> heard;
  engine::ScopedConnection back = GlobalEventsManager::OnSystemBackButtonClickedOnAndroid().Connect(
      [&](const std::optional<std::string>& activeUi) { heard.push_back(activeUi); });
  const std::string tail = "\n[" + engine::Application::identifier() + "]";

  GlobalEventsManager::SetActiveUI("PrivacyPolicyView");
  EXPECT_EQ(GlobalEventsManager::ActiveUI(), "PrivacyPolicyView");
  // The tap is queued before the frame that sees it; the signal is sent while that frame runs.
  engine.input().TapKey(engine::KeyCode::Escape);
  engine.RunFrame(0.016);
  EXPECT_TRUE(GlobalEventsManager::Instance()->isBackButtonPressed());
  engine.RunFrame(0.016);  // down in one frame only
  EXPECT_FALSE(GlobalEventsManager::Instance()->isBackButtonPressed());

  GlobalEventsManager::SetActiveUI(std::nullopt);
  engine.input().TapKey(engine::KeyCode::Escape);
  engine.RunFrame(0.016);

  EXPECT_EQ(heard, (std::vector<std::optional<std::string>>{"PrivacyPolicyView", std::nullopt}));
  std::vector<std::string> lines;
  // Other code may log as well, so only lines under the manager's tag are compared.
  for (const engine::LogEntry& entry : log.entries()) {
    if (entry.tag == "Global Events Manager") lines.push_back(entry.message);
  }
  // Two lines per round, one for setting the UI and one for the key. Without an active UI the name
  // is left out, so the last line breaks off right after "for ".
  EXPECT_EQ(lines, (std::vector<std::string>{"Active UI is PrivacyPolicyView" + tail,
                                             "Sending closing signal for PrivacyPolicyView" + tail,
                                             "There is no active UI." + tail, "Sending closing signal for " + tail}));
}

// Endless, so it ends only by being stopped or dropped. It keeps a reference to the counter, which
// must outlive it, and counts before it first waits.
engine::Routine Count(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame();
  }
}

TEST(CoroutineManager, RunsRoutinesOfPlainObjectsUntilStopped) {
  testing::FreshState fresh;
  engine::Engine engine;
  int ticks = 0;
  // Start runs the body up to its first wait, so the count is 1 before a frame has run; the two
  // frames below make it 3.
  engine::RoutineHandle counting = Coroutines::Extensions::Start(Count(ticks));
  EXPECT_EQ(ticks, 1);
  ASSERT_NE(CoroutineManager::Instance(), nullptr);
  EXPECT_EQ(CoroutineManager::Instance()->sceneObject().name(), "[CoroutineManager]");
  engine.RunFrame(0.016);
  engine.RunFrame(0.016);
  EXPECT_EQ(ticks, 3);
  Coroutines::Extensions::Stop(counting);
  engine.RunFrame(0.016);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(counting.running());

  // Kept in a variable of its own, so it can still be read after the manager it came from is
  // destroyed.
  const engine::CancellationToken destroyed = CoroutineManager::Instance()->destroyCancellationToken();
  EXPECT_FALSE(destroyed.isCancellationRequested());
  engine::SceneObject::Destroy(CoroutineManager::Instance()->sceneObject());
  engine.RunFrame(0.016);
  EXPECT_TRUE(destroyed.isCancellationRequested());

  engine.Quit();
  testing::FreshState::Reset();  // a first read after quit: no manager, nothing starts
  engine::LogCapture log;
  // The handle is returned but not running, and the count stays at 3 because the body was not
  // entered.
  EXPECT_FALSE(Coroutines::Extensions::Start(Count(ticks)).running());
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace QuillmoorGames::Toskel::Managers
