/*
 * Drives LevelUtility through loading and unloading levels, sending level events and timing play,
 * on an engine whose frames and device clock the test moves itself. Callbacks and the probe
 * component write into one journal, so a test compares the order of events across them. A template
 * level loads within the call and a scene level over several frames; both stay current until a
 * later frame has finished the unload. Extra event parameters wait in a slot that the next event
 * of their kind empties, and the timer leaves out the time the application was paused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The module bases first: sdk/core's managers open Toskel::Utilities, which the bases must not see.
#include "platform/engine/LibraryTypes.h"
#include "sdk/core/tests/ProbeModules.h"
#include "platform/engine/Scenes.h"
#include "sdk/analytics/Ondrel.h"
#include "sdk/analytics/tests/SilentAdjustAnalytics.h"
#include "sdk/analytics/tests/SilentCorvaneAnalytics.h"
#include "sdk/analytics/tests/SilentFirebaseAnalytics.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/startup/PlayerData.h"
#include "sdk/startup/PlayerDataManager.h"
#include "sdk/startup/levels/LevelBaseSO.h"
#include "sdk/startup/levels/LevelUtility.h"

namespace QuillmoorGames::GameUtilities {
namespace {

using OndrelModule::EventParameters;
using Toskel::testing::Error;
using Toskel::testing::Info;
using Toskel::testing::LinesOf;
using Toskel::testing::Warn;

// What happened, in order, across the callbacks and the probe level object.
std::vector<std::string>& Journal() {
  // Lives for the whole process, so entries would carry over from test to test if the fixture's
  // constructor did not clear it.
  static std::vector<std::string> journal;
  return journal;
}

// Sits on the level object that the test content describes, so the journal shows when the level
// code calls into the object, in order with the callbacks the test passes.
class LevelProbe : public LevelBehaviourBase {
 public:
  void Initialize() override { Journal().push_back("initialize"); }
  void Dispose() override { Journal().push_back("dispose"); }
  static void DeclareFields(engine::FieldList<LevelProbe>&) {}
};

// Takes its own copy of the text because the callback may run long after this call: an unload
// callback comes in a later frame.
LevelCallback Note(std::string what) {
  return [what] { Journal().push_back(what); };
}

// The three analytics vendors the level events go to, in one object that records each call.
class RecordingAnalytics : public OndrelModule::testing::SilentAdjustAnalytics,
                           public OndrelModule::testing::SilentFirebaseAnalytics,
                           public OndrelModule::testing::SilentCorvaneAnalytics {
 public:
  struct Call {
    std::string what;  // "adjust custom lvl012_start", "corvane start 7", ...
    // Keeps a null pointer apart from an empty set of parameters, so a test can tell "no extras
    // passed" from "extras with nothing in them".
    std::optional<EventParameters> parameters;
    friend bool operator==(const Call&, const Call&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Call& call) {
      // For failure messages: one extra parameter prints as "firebase up 8 +1" and a null pointer
      // as "firebase up 8 none". Just the count is shown, though equality compares the contents.
      return out << call.what << (call.parameters ? " +" + std::to_string(call.parameters->size()) : " none");
    }
  };
  std::vector<Call> calls;

  // This vendor has no level calls of its own here; the level shows up in the name of a custom
  // event, such as lvl012_start.
  void SendCustom(std::string_view eventName, const EventParameters* parameters) override {
    Record("adjust custom " + std::string(eventName), parameters);
  }

  // The level events under test.
  void SendLevelStart(std::string_view levelName, const EventParameters* extra) override {
    Record("firebase start " + std::string(levelName), extra);
  }
  void SendLevelEnd(std::string_view levelName, bool success, const EventParameters* extra) override {
    Record("firebase end " + std::string(levelName) + (success ? " success" : " failure"), extra);
  }
  void SendLevelUp(std::int64_t level, const EventParameters* extra) override {
    Record("firebase up " + std::to_string(level), extra);
  }
  // Shares its name with the Firebase method above and is told apart by its parameters, an
  // optional index and an optional name. A changed signature in either base makes override fail to
  // compile instead of quietly losing a recording.
  void SendLevelStart(std::optional<int> index, std::optional<std::string> name, const EventParameters* data) override {
    Record("corvane start " + Describe(index, name), data);
  }
  void SendLevelEnd(std::optional<int> index, std::optional<std::string> name, const EventParameters* data) override {
    Record("corvane end " + Describe(index, name), data);
  }
  void SendLevelFail(std::optional<int> index, std::optional<std::string> name, const EventParameters* data) override {
    Record("corvane fail " + Describe(index, name), data);
  }
  void SendLevelUp(std::optional<int> index, std::optional<std::string> name, const EventParameters* data) override {
    Record("corvane up " + Describe(index, name), data);
  }

 private:
  static std::string Describe(std::optional<int> index, const std::optional<std::string>& name) {
    return (index ? std::to_string(*index) : "no-index") + (name ? " " + *name : "");
  }
  void Record(std::string what, const EventParameters* parameters) {
    // Copies the parameters because the pointer is good just for the call: LevelUtility empties
    // the slot they came from once the event is sent.
    calls.push_back({std::move(what), parameters ? std::optional(*parameters) : std::nullopt});
  }
};

// Fresh process state, an engine on the tests' level content with the device clock set by hand,
// the player data open in memory and the recording analytics registered.
class LevelUtilitiesTest : public ::testing::Test {
 protected:
  LevelUtilitiesTest() {
    // The layouts in the test content refer to the probe, so its type has to be registered before
    // a test loads a level.
    engine::RegisterLibrary("level_utilities_test", [](engine::LibraryTypes& types) { types.Component<LevelProbe>(); });
    Journal().clear();
    engine.SetClock(&clock);
    Managers::PlayerDataManager::Instance().Initialize();
    Toskel::Managers::PauseStateManager::Instance();
    OndrelModule::Ondrel::RegisterService(analytics);
    // Comes last, so that whatever the set-up logged is dropped and tests can compare the complete
    // list of LevelUtility's lines.
    capture.Clear();
  }
  // The engine was given the bare address of the clock, so it is detached while both still exist.
  ~LevelUtilitiesTest() override { engine.SetClock(nullptr); }

  static engine::ApplicationSettings Application() {
    engine::ApplicationSettings settings;
    settings.identifier = "com.test.app";
    settings.contentPath = std::string(SNIPER_SOURCE_DIR) + "/sdk/startup/tests/data/levels";
    return settings;
  }

  // Frames of real time, with the device clock moving alike.
  void RunSeconds(double seconds, double step = 0.5) {
    // Sums of a step such as 0.05 are not exact in binary. The small margin keeps a total that
    // lands just short of the target from adding a frame: 2 s at 0.05 is meant to be 40 frames.
    for (double run = 0; run + 1e-9 < seconds; run += step) {
      // The clock moves before the frame, so code running in the frame already sees the time at
      // its end.
      clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(step)));
      engine.RunFrame(step);
    }
  }
  void SetPaused(bool paused) { engine.SetApplicationPaused(paused); }

  std::vector<Toskel::testing::Line> Lines() const { return LinesOf(capture, "LevelUtility"); }

  // Builds the level straight from a template path, without a settings asset, so a test can also
  // name a template that does not exist.
  static std::shared_ptr<TemplateLevelBase> TemplateLevel(std::string path = "LevelPrefabs/Level_1") {
    return std::make_shared<TemplateLevelBase>(engine::AssetRef<engine::ObjectFile>(std::move(path)));
  }

  // Members are built in this order and destroyed in reverse: the fresh state is there before the
  // engine starts, and the clock outlives the engine that points to it.
  Toskel::testing::FreshState fresh;
  // 2026-12-27 16:44:46 UTC.
  engine::ManualDeviceClock clock{engine::ManualDeviceClock::TimePoint{std::chrono::seconds(1798389886)}};
  engine::Engine engine{Application()};
  engine::LogCapture capture;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

using Journal_ = std::vector<std::string>;

TEST_F(LevelUtilitiesTest, TemplateLevelLoadsWithinTheCallRefusesASecondLoadAndUnloadsAtTheEndOfTheFrame) {
  std::shared_ptr<TemplateLevelBase> level =
      TemplateLevelBaseSO::LevelOf(engine::BuiltinResources::Load<TemplateLevelBaseSO>("Levels/Level_1"));
  ASSERT_TRUE(level);
  LevelUtility::LoadLevel(level, Note("loaded"), Note("loading"));
  // The caller's "loaded" callback runs before the level object's Initialize, so it must not count
  // on anything that Initialize sets up.
  EXPECT_EQ(Journal(), (Journal_{"loading", "loaded", "initialize"}));
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);
  ASSERT_NE(level->BehaviourBase(), nullptr);
  EXPECT_EQ(level->BehaviourBase()->name(), "Level_1");
  EXPECT_TRUE(engine::SceneObject::Find("Level_1"));

  std::shared_ptr<TemplateLevelBase> other = TemplateLevel();
  LevelUtility::LoadLevel(other, Note("other loaded"), Note("other loading"));
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);

  Journal().clear();
  LevelUtility::UnloadCurrentLevel(Note("unloaded"), Note("unloading"));
  EXPECT_EQ(Journal(), (Journal_{"unloading"}));
  // Still current until the engine has destroyed the level object.
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);
  // Also refused, because the old level keeps its place until the frame destroys it. The missing
  // "other loaded" in the journal below shows that a refused load drops its callback and does not
  // queue it.
  LevelUtility::LoadLevel(other, Note("other loaded"));
  // The unload asked for above is completed in this frame: the object's Dispose runs first, then
  // the "unloaded" callback, and the current level is cleared.
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(Journal(), (Journal_{"unloading", "dispose", "unloaded"}));
  EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
  EXPECT_EQ(level->BehaviourBase(), nullptr);
  EXPECT_FALSE(engine::SceneObject::Find("Level_1"));

  LevelUtility::UnloadCurrentLevel(Note("unloaded again"));
  // Two refused loads and one unload without a level: misuse is logged as an error and leaves the
  // state as it was.
  EXPECT_EQ(Lines(), (std::vector{Error("Current Level is not unloaded!"), Error("Current Level is not unloaded!"),
                                  Error("CurrentLevel is already null")}));

  Journal().clear();
  // The place is free again, so the level refused twice before now loads. The "loading" callback
  // may be left out.
  LevelUtility::LoadLevel(other, Note("other loaded"));
  EXPECT_EQ(Journal(), (Journal_{"other loaded", "initialize"}));
  EXPECT_EQ(LevelUtility::CurrentLevel(), other);
}

TEST_F(LevelUtilitiesTest, ALevelObjectDestroyedElsewhereStopsBeingCurrentWithoutReplayingAnEarlierUnload) {
  std::shared_ptr<TemplateLevelBase> level = TemplateLevel();
  LevelUtility::LoadLevel(level);
  LevelUtility::UnloadCurrentLevel(Note("first unload"));
  engine.RunFrame(1.0 / 60);

  // Loads the same level object again after its unload, so this also shows that a level can be
  // reused.
  LevelUtility::LoadLevel(level);
  ASSERT_EQ(LevelUtility::CurrentLevel(), level);
  Journal().clear();
  // Destroys the object without going through LevelUtility, as a scene change might. The level has
  // to notice and give up its place, or later loads would be refused.
  engine::SceneObject::Destroy(level->BehaviourBase()->sceneObject());
  engine.RunFrame(1.0 / 60);
  // The missing "first unload" shows that the callback of the earlier unload was dropped after it
  // ran and is not called for this second destruction.
  EXPECT_EQ(Journal(), (Journal_{"dispose"}));
  EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
  EXPECT_EQ(Lines(), (std::vector{Warn("The level object was destroyed without UnloadCurrentLevel; the level is unloaded.")}));

  // The next load is not blocked; nor is one after a template that names nothing.
  LevelUtility::LoadLevel(TemplateLevel("LevelPrefabs/Missing"), Note("missing loaded"));
  EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
  LevelUtility::LoadLevel(level, Note("loaded"));
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);
  EXPECT_EQ(Journal(), (Journal_{"dispose", "loaded", "initialize"}));
  EXPECT_EQ(Lines().back(), Error("The level template \"LevelPrefabs/Missing\" could not be loaded."));
  // One warning for the destroyed object and one error for the missing template; the successful
  // loads add no lines of their own.
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(LevelUtilitiesTest, SceneLevelLoadsBesideTheOpenScenesWithActivationHeldThenUnloads) {
  // Opens a scene first, so that the test can show the level scene being added to it instead of
  // replacing it.
  engine::Scenes::LoadScene(0);
  std::vector<float> loading, unloading;
  // These hooks are static slots, shared by scene levels and not tied to the one loaded here, so
  // they can be set before the level exists.
  SceneLevelBase::LevelLoadingProgress() = [&](float progress) { loading.push_back(progress); };
  SceneLevelBase::LevelUnloadingProgress() = [&](float progress) { unloading.push_back(progress); };
  std::shared_ptr<SceneLevelBase> level =
      SceneLevelBaseSO::LevelOf(engine::BuiltinResources::Load<SceneLevelBaseSO>("Levels/SceneLevel"));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->_sceneIndex, 1);

  LevelUtility::LoadLevel(level, Note("loaded"), Note("loading"));
  // Unlike a template level, a scene level is not there when the call returns; "loaded" follows in
  // a later frame.
  EXPECT_EQ(Journal(), (Journal_{"loading"}));
  RunSeconds(2, 0.05);
  EXPECT_EQ(Journal(), (Journal_{"loading", "loaded"}));
  engine::Scene scene = engine::Scenes::GetSceneByBuildIndex(1);
  ASSERT_TRUE(scene.isLoaded());
  EXPECT_EQ(engine::Scenes::GetActiveScene(), scene);
  EXPECT_TRUE(engine::Scenes::GetSceneByBuildIndex(0).isLoaded());
  ASSERT_GE(loading.size(), 3u);
  // While activation is held back, reported progress stops at about 0.9, so a progress bar fed
  // from this hook should treat 0.9 as full. The bound of 0.91 leaves room for float rounding.
  for (float progress : loading) EXPECT_LT(progress, 0.91f);
  EXPECT_GE(loading.back(), 0.9f);

  LevelUtility::UnloadCurrentLevel(Note("unloaded"));
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);
  RunSeconds(1, 0.05);
  EXPECT_EQ(Journal(), (Journal_{"loading", "loaded", "unloaded"}));
  EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
  // The handle was taken while the scene was loaded; after the unload it must count as invalid and
  // not refer to some other scene.
  EXPECT_FALSE(scene.IsValid());
  EXPECT_FALSE(engine::SceneObject::Find("LevelRoot"));
  EXPECT_FALSE(unloading.empty());
}

TEST_F(LevelUtilitiesTest, SceneLoadEndsQuietlyWhenTheRoutineHostGoes) {
  auto level = std::make_shared<SceneLevelBase>(1, false);
  LevelUtility::LoadLevel(level, Note("loaded"));
  // The load runs as a routine on this object, so destroying it stops the load halfway.
  engine::SceneObject::Destroy(Toskel::Managers::CoroutineManager::Instance()->sceneObject());
  RunSeconds(2, 0.05);
  EXPECT_TRUE(Journal().empty());
  // With the routine gone nothing finishes or cancels the load: the callback does not come and the
  // level keeps its place.
  EXPECT_EQ(LevelUtility::CurrentLevel(), level);

  // A build index outside the list fails the load: an Error, and the level is not left current.
  LevelUtility::ForgetLevel(*level);
  // Possible because ForgetLevel has just freed the place; otherwise this load would be refused
  // before its index was looked at. The failure is known within the call, so no frame is run
  // before checking.
  LevelUtility::LoadLevel(std::make_shared<SceneLevelBase>(9, false), Note("loaded"));
  EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LevelUtilitiesTest, LevelEventsGoToTheThreeVendorsWithTheirExtraParametersOnce) {
  using Call = RecordingAnalytics::Call;
  const EventParameters extra{{"weapon", std::string("rifle")}};
  struct Case {
    const char* name;
    void (*send)(std::uint64_t);
    // Returns the slot itself by reference, so the test can fill it before sending and see
    // afterwards that it was emptied.
    std::optional<EventParameters>& (*slot)();
    std::vector<std::string> expected;  // attribution, Firebase, engine vendor
  };
  const Case cases[] = {
      {"start", &LevelUtility::SendLevelStartEvents, &LevelUtility::LevelStartExtraParameters,
       {"adjust custom lvl012_start", "firebase start level12", "corvane start 7"}},
      {"complete", &LevelUtility::SendLevelCompleteEvents, &LevelUtility::LevelCompleteExtraParameters,
       {"adjust custom lvl012_complete", "firebase end level12 success", "corvane end 7"}},
      {"fail", &LevelUtility::SendLevelFailEvents, &LevelUtility::LevelFailExtraParameters,
       {"adjust custom lvl012_fail", "firebase end level12 failure", "corvane fail 7"}},
  };
  // The stored player level differs from the level number sent below so that the two cannot be
  // confused. Number 12 reaches Adjust padded to three digits as lvl012 and Firebase as level12,
  // while Corvane gets the stored 7 as its index.
  Models::PlayerData::SetLevel(7);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    analytics->calls.clear();
    test.slot() = extra;
    test.send(12);
    // Sent again without refilling the slot: the extras belong to the first event alone and must
    // not stick to the following ones.
    test.send(12);
    // Adjust gets no parameters either time; the extras go to the other two vendors, and just on
    // the first round.
    const std::vector<Call> expected{
        {test.expected[0], std::nullopt}, {test.expected[1], extra}, {test.expected[2], extra},
        {test.expected[0], std::nullopt}, {test.expected[1], std::nullopt}, {test.expected[2], std::nullopt}};
    EXPECT_EQ(analytics->calls, expected);
    EXPECT_FALSE(test.slot().has_value());
  }
}

TEST_F(LevelUtilitiesTest, LevelUpRaisesTheStoredLevelAndSendsOnlyWhenAsked) {
  using Call = RecordingAnalytics::Call;
  const EventParameters extra{{"stars", 3}};
  Models::PlayerData::SetLevel(7);
  LevelUtility::LevelUpExtraParameters() = extra;
  // The level is raised before the events go out, so they carry 8 and not the 7 that was stored.
  // The first argument decides whether events are sent at all, as the calls further down show.
  LevelUtility::LevelUp(true, true);
  EXPECT_EQ(Models::PlayerData::Level(), 8u);
  EXPECT_EQ(analytics->calls,
            (std::vector<Call>{{"adjust custom lvl008_up", std::nullopt}, {"firebase up 8", extra}, {"corvane up 8", extra}}));
  EXPECT_FALSE(LevelUtility::LevelUpExtraParameters().has_value());

  analytics->calls.clear();
  LevelUtility::LevelUpExtraParameters() = extra;
  LevelUtility::LevelUp(false, false);
  EXPECT_EQ(Models::PlayerData::Level(), 9u);
  EXPECT_TRUE(analytics->calls.empty());
  // The slot is emptied even though nothing was sent, so extras meant for this level-up cannot
  // turn up on a later one.
  EXPECT_FALSE(LevelUtility::LevelUpExtraParameters().has_value());
  EXPECT_EQ(Lines(), (std::vector{Info("Level is now 8"), Info("Level is now 9")}));

  // The engine vendor's 32-bit index saturates; the others take the level whole.
  analytics->calls.clear();
  // One above INT_MAX is 2147483648. Adjust and Firebase get that number, Corvane's int index is
  // held at 2147483647 instead of wrapping to a negative value, and the padding to three digits
  // does not cut longer numbers.
  Models::PlayerData::SetLevel(std::uint64_t{INT_MAX});
  LevelUtility::LevelUp(true, false);
  EXPECT_EQ(analytics->calls, (std::vector<Call>{{"adjust custom lvl2147483648_up", std::nullopt},
                                                 {"firebase up 2147483648", std::nullopt},
                                                 {"corvane up 2147483647", std::nullopt}}));
}

TEST_F(LevelUtilitiesTest, TimerSubtractsPausesAndReportsItsLines) {
  // Stopping a timer that was not started is reported as an error and gives 0, so the caller still
  // gets a usable number.
  EXPECT_EQ(LevelUtility::StopLevelTimer(), 0);
  EXPECT_EQ(Lines(), (std::vector{Error("Timer has not been started.")}));
  capture.Clear();

  LevelUtility::StartLevelTimer();
  RunSeconds(20);
  SetPaused(true);
  RunSeconds(10);
  SetPaused(false);
  RunSeconds(30);
  // The device clock moves 20 + 10 + 30 = 60 s, from 16:44:46 to 16:45:46, and the 10 s of pause
  // are taken off, leaving 50. The times in the log are clock times; the duration is the time
  // played.
  EXPECT_DOUBLE_EQ(LevelUtility::StopLevelTimer(), 50);
  EXPECT_EQ(Lines(), (std::vector{Info("Timer has started at 12/27/2026 16:44:46."),
                                  Info("Level had been paused for 10 seconds."),
                                  Info("Timer has stopped at 12/27/2026 16:45:46. Duration: 50")}));
  // A fresh measurement: stopping again without a start reports nothing played.
  EXPECT_EQ(LevelUtility::StopLevelTimer(), 0);
}

TEST_F(LevelUtilitiesTest, TimerCountsOnlyPlayedTimeWhateverThePausesAndTheDeviceClockDo) {
  struct Step {
    enum { Start, Pause, Resume, Play, ClockBack } kind;
    // Read for Play steps; the other kinds leave it at 0.
    double seconds = 0;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    double played;
  };
  // The first case plays 10 s and then spends 5 s in a pause that the stop finds still open,
  // giving 10. Setting the clock back an hour leaves 10 + 10 = 20, so the duration cannot be a
  // plain difference of device times. A restart drops the 30 s pause along with the first
  // measurement. A level started during a pause loses just the 5 s of that pause after its start,
  // not the 5 s before it, and keeps the 10 s played.
  const Case cases[] = {
      {"a pause still open at the stop", {{Step::Start}, {Step::Play, 10}, {Step::Pause}, {Step::Play, 5}}, 10},
      {"the device clock set back an hour", {{Step::Start}, {Step::Play, 10}, {Step::ClockBack}, {Step::Play, 10}}, 20},
      {"a restart after a long pause",
       {{Step::Start}, {Step::Pause}, {Step::Play, 30}, {Step::Resume}, {Step::Start}, {Step::Play, 10}},
       10},
      {"a level started while paused", {{Step::Pause}, {Step::Play, 5}, {Step::Start}, {Step::Play, 5}, {Step::Resume},
                                        {Step::Play, 10}}, 10},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (const Step& step : test.steps) {
      switch (step.kind) {
        case Step::Start: LevelUtility::StartLevelTimer(); break;
        case Step::Pause: SetPaused(true); break;
        case Step::Resume: SetPaused(false); break;
        case Step::Play: RunSeconds(step.seconds); break;
        // Moves the device clock without running a frame, as a user changing the time would, so no
        // play time passes with it.
        case Step::ClockBack: clock.Advance(-std::chrono::hours(1)); break;
      }
    }
    EXPECT_DOUBLE_EQ(LevelUtility::StopLevelTimer(), test.played);
    // A pause left open does not leak into the next level.
    SetPaused(false);
    // Runs after every case, including those that ended with a pause open or the clock set back,
    // and has to give exactly the 4 s played from here.
    LevelUtility::StartLevelTimer();
    RunSeconds(4);
    EXPECT_DOUBLE_EQ(LevelUtility::StopLevelTimer(), 4);
  }
}

}  // namespace
}  // namespace QuillmoorGames::GameUtilities
