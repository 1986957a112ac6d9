/*
 * Loads and unloads the scenes of a small test build list and checks progress, activation, events
 * and failures frame by frame. Background operations move forward only while frames run, so the
 * tests step them with Frame() and look at the operation in between. SceneRecorder writes object
 * callbacks to a list the fixture lends it through a global pointer, and Keeper supplies an object
 * and a routine that outlast a scene change.
 */
#include "platform/engine/Scenes.h"

#include <gtest/gtest.h>

#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

// Points at the current test's list and is null between tests; recorders write only while it is
// set.
std::vector<std::string>* sceneLog = nullptr;

class SceneRecorder : public Component {
 protected:
  void OnCreate() override { Record("OnCreate"); }
  void OnDestroyed() override { Record("OnDestroyed"); }

 private:
  void Record(const char* callback) {
    if (sceneLog) sceneLog->push_back(sceneObject().name() + " " + callback + " in " + sceneObject().scene().name());
  }
};

// Survives scene loads, as the start-up orchestrator does, and counts the frames its routine sees.
class Keeper : public Component {
 public:
  int frames = 0;

 protected:
  // Done in OnCreate, so the object already belongs to the survivors' scene before a later load
  // can remove the one it came from.
  void OnCreate() override { Engine::Get().KeepAcrossLoads(sceneObject()); }
  void OnStart() override { StartRoutine(Count()); }

 private:
  Routine Count() {
    for (;;) {
      ++frames;
      co_await NextFrame();
    }
  }
};

// Records the frame in which the wait for `operation` ended.
Routine AwaitOperation(SceneLoadOperation operation, long long* resumedAt) {
  // The operation is a by-value parameter, so the coroutine holds its own copy while suspended.
  // `resumedAt` is a bare pointer whose target must outlive the wait.
  co_await operation;
  *resumedAt = static_cast<long long>(Time::frameCount());
}

class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests find a Keeper right after loading a scene without adding one themselves, so both
    // types have to be registered before the first load.
    RegisterLibrary("scenes_test", [](LibraryTypes& types) { types.Component<SceneRecorder>().Component<Keeper>(); });
    sceneLog = &calls;
  }
  // `calls` is declared after `engine` and is therefore destroyed before it. Clearing the pointer
  // here keeps callbacks that fire while the engine goes down from writing to a dead vector.
  void TearDown() override { sceneLog = nullptr; }
  void Frame() { engine.RunFrame(0.02); }

  LogCapture log;
  Engine engine{testing::TestSettings()};
  std::vector<std::string> calls;
};

TEST_F(ScenesTest, AHeldLoadStopsAtNineTenthsUntilActivationIsAllowed) {
  Scene loading = Scenes::LoadScene("Loading");
  ASSERT_TRUE(loading.isLoaded());
  EXPECT_EQ(Scenes::GetActiveScene(), loading);
  auto* keeper = FindFirstOfType<Keeper>();
  ASSERT_NE(keeper, nullptr);
  std::vector<std::pair<Scene, Scene>> changes;
  // Connected once Loading is already active, so the list receives just the change to Game.
  ScopedConnection listening = Scenes::activeSceneChanged().Connect([&](Scene from, Scene to) { changes.emplace_back(from, to); });

  SceneLoadOperation load = Scenes::LoadSceneInBackground(1);
  // Set before any frame has run, so the load cannot activate first.
  load.setActivationAllowed(false);
  long long resumedAt = -1;
  keeper->StartRoutine(AwaitOperation(load, &resumedAt));
  EXPECT_EQ(load.progress(), 0.0f);
  EXPECT_EQ(load.scene().name(), "Game");
  EXPECT_FALSE(load.scene().isLoaded());

  std::vector<float> progress;
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    progress.push_back(load.progress());
  }
  // Progress grows by 0.3 a frame and then holds. The expected value is the float just above 0.9:
  // the nearest float, 0.9f, is about 0.89999998 and would fail a `>= 0.9` comparison made in
  // double.
  EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.90000004f, 0.90000004f, 0.90000004f, 0.90000004f}));
  EXPECT_TRUE(load.progress() >= 0.9);  // a double 0.9, as a caller may well write it
  EXPECT_FALSE(load.isDone());
  EXPECT_EQ(Scenes::GetActiveScene(), loading);
  EXPECT_FALSE(SceneObject::Find("GameRoot"));
  EXPECT_EQ(resumedAt, -1);

  load.setActivationAllowed(true);
  // One frame is enough once activation is allowed, as everything before it was done while the
  // load was held.
  Frame();
  EXPECT_TRUE(load.isDone());
  EXPECT_FALSE(load.failed());
  EXPECT_EQ(load.progress(), 1.0f);
  Scene game = load.scene();
  EXPECT_EQ(Scenes::GetActiveScene(), game);
  EXPECT_EQ(game.buildIndex(), 1);
  EXPECT_FALSE(loading.IsValid());  // single mode: the loading scene is gone...
  EXPECT_EQ(changes, (std::vector<std::pair<Scene, Scene>>{{loading, game}}));
  // ...but what was marked to survive lives on, and its routines with it.
  EXPECT_EQ(keeper->sceneObject().scene(), engine.survivorsScene());
  int framesBefore = keeper->frames;
  Frame();
  EXPECT_EQ(keeper->frames, framesBefore + 1);
  // The load finished in the previous frame; the routine waiting for it goes on in the frame
  // after.
  EXPECT_EQ(resumedAt, static_cast<long long>(Time::frameCount()));
  // Orchestrator is already in the survivors' scene when its recorder runs, hence the scene name
  // in the first entry. The objects of the old scene are destroyed before those of the new one are
  // created.
  EXPECT_EQ(calls, (std::vector<std::string>{"Orchestrator OnCreate in KeepAcrossLoads", "LoadingScreen OnCreate in Loading",
                                             "LoadingScreen OnDestroyed in Loading", "GameRoot OnCreate in Game"}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ScenesTest, AdditiveLoadsKeepTheActiveSceneAndUnloadInTheBackground) {
  Scene loading = Scenes::LoadScene("Loading");
  std::vector<SceneLoadMode> loaded;
  ScopedConnection listening = Scenes::sceneLoaded().Connect([&](Scene, SceneLoadMode mode) { loaded.push_back(mode); });
  int completions = 0;
  SceneLoadOperation load = Scenes::LoadSceneInBackground("Game", SceneLoadMode::Additive);
  ScopedConnection completed = load.completed().Connect([&] { ++completions; });

  std::vector<float> progress;
  for (int frame = 0; frame < 4; ++frame) {
    Frame();
    progress.push_back(load.progress());
  }
  // Activation takes a frame of its own even when nothing holds it, so 0.9 is still seen for one
  // frame.
  EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.90000004f, 1.0f}));  // allowed from the start
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(loaded, (std::vector<SceneLoadMode>{SceneLoadMode::Additive}));
  EXPECT_EQ(Scenes::GetActiveScene(), loading);
  EXPECT_EQ(Scenes::sceneCount(), 2);
  EXPECT_EQ(Scenes::GetSceneAt(1), load.scene());
  EXPECT_EQ(Scenes::GetSceneByName("Game"), load.scene());
  EXPECT_EQ(Scenes::GetSceneByBuildIndex(0), loading);

  calls.clear();
  SceneLoadOperation unload = Scenes::UnloadSceneInBackground(load.scene());
  // The unload is only requested here; the scene goes away during the next frame.
  EXPECT_FALSE(unload.isDone());
  Frame();
  EXPECT_TRUE(unload.isDone());
  EXPECT_EQ(calls, (std::vector<std::string>{"GameRoot OnDestroyed in Game"}));
  EXPECT_EQ(Scenes::sceneCount(), 1);

  // The operation still hands out its scene, which is no longer loaded. The result is an operation
  // that has failed already, so a caller can treat it like any other.
  SceneLoadOperation again = Scenes::UnloadSceneInBackground(load.scene());
  EXPECT_TRUE(again.failed());
  EXPECT_EQ(again.error(), "Can't unload a scene that is not loaded");
}

TEST_F(ScenesTest, AnUnknownOrDamagedSceneFailsClearlyInsteadOfHanging) {
  struct Case {
    std::function<SceneLoadOperation()> load;
    bool failsAtOnce;
    std::string error;
    std::size_t errorLines;
  };
  // An index or name outside the build list is refused inside the call. Missing and Broken are on
  // the list, so their loads start normally and fail once frames run. The damaged file logs one
  // Error line more than the others.
  const std::vector<Case> cases = {
      {[] { return Scenes::LoadSceneInBackground(7); }, true, "Can't load scene 7: the build list has 4 scenes", 1},
      {[] { return Scenes::LoadSceneInBackground(-1); }, true, "Can't load scene -1: the build list has 4 scenes", 1},
      {[] { return Scenes::LoadSceneInBackground("Nowhere"); }, true, "Can't load scene \"Nowhere\": it is not in the build list", 1},
      {[] { return Scenes::LoadSceneInBackground("Missing"); }, false, "Can't load scene \"Missing\": Scenes/Missing.json is missing", 1},
      {[] { return Scenes::LoadSceneInBackground(2); }, false, "Can't load scene \"Broken\": Scenes/Broken.json is damaged", 2},
  };
  Scene loading = Scenes::LoadScene("Loading");
  auto* host = FindFirstOfType<Keeper>();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.error);
    log.Clear();
    // Compared again after the failure, to show that no half-made scene stays behind.
    std::size_t scenesBefore = engine.scenes().size();
    SceneLoadOperation load = test.load();
    long long resumedAt = -1;
    host->StartRoutine(AwaitOperation(load, &resumedAt));
    // Checked before a frame runs, which is what separates the two kinds of failure.
    EXPECT_EQ(load.isDone(), test.failsAtOnce);
    Frame();
    Frame();
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(load.error(), test.error);
    EXPECT_TRUE(log.Contains(LogType::Error, test.error));
    EXPECT_EQ(log.Count(LogType::Error), test.errorLines);
    EXPECT_NE(resumedAt, -1);  // a routine waiting for it goes on
    EXPECT_FALSE(load.scene());
    EXPECT_EQ(engine.scenes().size(), scenesBefore);
    EXPECT_EQ(Scenes::GetActiveScene(), loading);
  }
  // The blocking load reports the same error text and returns a scene that tests as false.
  EXPECT_FALSE(Scenes::LoadScene(9));
  EXPECT_TRUE(log.Contains(LogType::Error, "Can't load scene 9: the build list has 4 scenes"));
  // The queue goes on after failures.
  SceneLoadOperation load = Scenes::LoadSceneInBackground("Game");
  // Three frames of progress and one for activation.
  for (int frame = 0; frame < 4; ++frame) Frame();
  EXPECT_TRUE(load.isDone() && !load.failed());
}

TEST_F(ScenesTest, TheBuildList) {
  EXPECT_EQ(Scenes::buildListCount(), 4);
  EXPECT_EQ(Scenes::GetScenePathByBuildIndex(1), "Scenes/Game.json");
  // With four scenes the last index is 3, so 4 is the first one out of range.
  EXPECT_EQ(Scenes::GetScenePathByBuildIndex(4), "");
  // A scene is found by its bare name or by its full path with extension; the path without the
  // extension matches neither and gives -1.
  EXPECT_EQ(Scenes::GetBuildIndex("Game"), 1);
  EXPECT_EQ(Scenes::GetBuildIndex("Scenes/Loading.json"), 0);
  EXPECT_EQ(Scenes::GetBuildIndex("Scenes/Game"), -1);
}

}  // namespace
}  // namespace engine
