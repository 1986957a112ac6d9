/*
 * Drives the screen framework from the bottom up: a view's state machine, the screens that bind a
 * model around a view, the registry that finds screens by type, and the look of a level under each
 * vision. The view tests use a view that finishes only on request, so every in-between state can
 * be held and examined. The screen tests use real views, advance the engine's clock to let
 * animations end, and compare the order of steps written to a shared journal. A screen needs its
 * journal, its view and a call to Initialize before it is opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/AnimatedView.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SimpleView.h"
#include "game/ui/UIModule.h"
#include "game/ui/ViewModel.h"
#include "game/ui/VisionScene.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"

namespace {

using engine::SceneObject;
using Rendal::Core::View;
using Rendal::Core::ViewModel;
using Rendal::Views::AnimatedView;
using Rendal::Views::SimpleView;

// A view whose openings and closings end when the test says.
class ProbeView : public View {
 public:
  using View::Close;
  using View::Open;
  // Keeps the callback instead of running it, so the base view stays in its opening state until
  // Finish is called.
  void Open(Callback onComplete) override {
    ++opens;
    pending = std::move(onComplete);
  }
  void Close(Callback onComplete) override {
    ++closes;
    pending = std::move(onComplete);
  }
  void ToggleImmediate(bool state) override { toggles.push_back(state); }
  // The callback is moved out and the slot emptied before the call, so a callback that starts
  // another opening or closing can store its own without it being wiped. With nothing pending this
  // does nothing.
  void Finish() {
    Callback done = std::move(pending);
    pending = nullptr;
    if (done) done();
  }
  int opens = 0, closes = 0;
  std::vector<bool> toggles;
  Callback pending;
};

enum class State { Closed, Opening, Open, Closing };
// Gives states as words, so a failed comparison and the trace read plainly.
const char* Name(State s) {
  switch (s) {
    case State::Closed:
      return "closed";
    case State::Opening:
      return "opening";
    case State::Open:
      return "open";
    case State::Closing:
      return "closing";
  }
  return "?";
}
// While a view is busy, IsOpened still tells the state it is leaving: a busy view that counts as
// opened is closing, and one that doesn't is opening.
State StateOf(const View& view) {
  if (view.IsOpeningOrClosing()) return view.IsOpened() ? State::Closing : State::Opening;
  return view.IsOpened() ? State::Open : State::Closed;
}
// Walks a new, closed view along closed, opening, open, closing and stops at the state asked for.
// For Opening and Closing the view's callback is left pending, so a later Finish completes that
// step.
void Reach(ProbeView& view, State state) {
  if (state == State::Closed) return;
  view.Open();
  if (state == State::Opening) return;
  view.Finish();
  if (state == State::Open) return;
  view.Close();
}

// Each case puts a new view in a state, makes one request, and checks the resulting state, whether
// the concrete view was called, and which one-shots run once the pending step ends.
TEST(ViewTest, StateMachineTakesOnlyTheRequestsItsStateAllows) {
  enum class Request { Open, Close, ShowAtOnce, HideAtOnce };
  struct Case {
    State from;
    Request request;
    State to;
    bool started;  // the concrete view's Open/Close or ToggleImmediate was called
  };
  const Case cases[] = {
      {State::Closed, Request::Open, State::Opening, true},
      {State::Closed, Request::Close, State::Closed, false},
      {State::Closed, Request::ShowAtOnce, State::Open, true},
      {State::Closed, Request::HideAtOnce, State::Closed, true},
      {State::Opening, Request::Open, State::Opening, false},
      {State::Opening, Request::Close, State::Opening, false},
      {State::Opening, Request::ShowAtOnce, State::Opening, false},
      {State::Open, Request::Open, State::Open, false},
      {State::Open, Request::Close, State::Closing, true},
      {State::Open, Request::HideAtOnce, State::Closed, true},
      {State::Closing, Request::Open, State::Closing, false},
      {State::Closing, Request::Close, State::Closing, false},
      {State::Closing, Request::HideAtOnce, State::Closing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.from)) + " request " + std::to_string(static_cast<int>(c.request)));
    engine::Engine engine;
    auto* view = SceneObject::Create("Screen").AddComponent<ProbeView>();
    Reach(*view, c.from);
    // Sums all calls to the concrete view so far, since Reach has already made some. From Open the
    // sum is 1, and an accepted Close makes it 2; from Closing it is 2 and a dropped request
    // leaves it there.
    const int before = view->opens + view->closes + static_cast<int>(view->toggles.size());
    int opened = 0, closed = 0;
    view->OnOpened([&] { ++opened; });
    view->OnClosed([&] { ++closed; });
    opened = closed = 0;  // a view already open or closed runs the one-shot at once; not counted here
    switch (c.request) {
      case Request::Open:
        view->Open();
        break;
      case Request::Close:
        view->Close();
        break;
      case Request::ShowAtOnce:
        view->ToggleView(true);
        break;
      case Request::HideAtOnce:
        view->ToggleView(false);
        break;
    }
    // One side is a std::string so that the names are compared by their text and not by pointer.
    EXPECT_EQ(Name(StateOf(*view)), std::string(Name(c.to)));
    EXPECT_EQ(view->opens + view->closes + static_cast<int>(view->toggles.size()) > before, c.started);
    EXPECT_EQ(opened + closed, 0) << "toggling runs no one-shot";
    // Ends the step the request started, or the one Reach left pending. A Close dropped while
    // opening therefore still ends with one opened callback, which shows that the dropped request
    // didn't disturb the opening.
    view->Finish();
    if (c.to == State::Opening) {
      EXPECT_EQ(opened, 1);
    }
    if (c.to == State::Closing) {
      EXPECT_EQ(closed, 1);
    }
  }
}

TEST(ViewTest, OneShotCallbacksRunOnceAndOnAnOpenViewAtOnceAndStayStored) {
  engine::Engine engine;
  auto* view = SceneObject::Create("Screen").AddComponent<ProbeView>();
  int runs = 0;
  view->Open();
  view->Finish();
  // Runs at once and is also stored, so this single registration accounts for two runs: one now
  // and one at the next opening.
  view->OnOpened([&] { ++runs; });
  EXPECT_EQ(runs, 1) << "at once on an open view";
  // Closes without a pending callback, so the view can be opened again with no Finish in between.
  view->ToggleView(false);
  view->Open();
  view->Finish();
  EXPECT_EQ(runs, 2) << "and kept for the next opening";
  view->ToggleView(false);
  view->Open();
  view->Finish();
  EXPECT_EQ(runs, 2) << "then cleared";
}

// Records the order of a screen's steps.
struct Journal {
  std::vector<std::string> steps;
};

struct PlainModel {
  int value = 7;
};

// A screen that writes its binding steps to the journal, to be compared with the activation
// signals and the callbacks. The journal pointer must be set before the screen binds, as Bind and
// Unbind use it unchecked.
template <class TView>
class ProbeScreen : public ViewModel<TView, PlainModel> {
 public:
  void Bind() override { journal->steps.push_back("Bind"); }
  void Unbind() override { journal->steps.push_back("Unbind"); }
  // The base depends on TView, so its member has to be reached through this.
  void SetView(TView* shown) { this->view = shown; }
  Journal* journal = nullptr;
};
// Separate classes rather than aliases, because the registry goes by exact type: SimpleScreen and
// OtherScreen show the same kind of view but must count as two types.
class SimpleScreen : public ProbeScreen<SimpleView> {};
class AnimatedScreen : public ProbeScreen<AnimatedView> {};
class OtherScreen : public ProbeScreen<SimpleView> {};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    // The signals are static and shared by every screen, so the steps of all screens in a test
    // land in the one journal.
    activated_ = ViewModel<>::Activated().Connect([this](ViewModel<>*) { journal_.steps.push_back("Activated"); });
    deactivated_ =
        ViewModel<>::Deactivated().Connect([this](ViewModel<>*) { journal_.steps.push_back("Deactivated"); });
  }

  // Builds a closed-over set of objects for one screen: a root with the screen and its view, and a
  // child that is the content to show and hide. The kind of view is taken from the return type of
  // the screen's View(), so the caller names only the screen. Initialize is left to the caller.
  template <class Screen>
  Screen* MakeScreen(const std::string& name) {
    SceneObject root = SceneObject::Create(name);
    SceneObject content = SceneObject::Create(name + " Content");
    content.transform().SetParent(root.transform());
    auto* screen = root.AddComponent<Screen>();
    screen->journal = &journal_;
    using TView = std::remove_pointer_t<decltype(screen->View())>;
    auto* view = root.AddComponent<TView>();
    view->contentRoot = content;
    // Only an animated view has these fields, so the block must be dropped at compile time for a
    // simple one.
    if constexpr (std::is_same_v<TView, AnimatedView>) {
      auto* grow = root.AddComponent<Rendal::Animations::ScaleAnimation>();
      // The direction is all that sets the two animations apart; the closing one keeps the
      // default.
      grow->open = true;
      auto* shrink = root.AddComponent<Rendal::Animations::ScaleAnimation>();
      view->openAnimation = grow;
      view->closeAnimation = shrink;
      SceneObject blocker = SceneObject::Create(name + " Blocker");
      view->screenBlocker = blocker;
    }
    screen->SetView(view);
    return screen;
  }

  engine::Engine engine_;
  Journal journal_;
  // Declared after the journal, so they are destroyed before the journal their handlers write to.
  engine::ScopedConnection activated_, deactivated_;
};

TEST_F(ScreenTest, OpenAndCloseRunTheirStepsInOrderForBothViewKinds) {
  auto* simple = MakeScreen<SimpleScreen>("Top");
  auto* animated = MakeScreen<AnimatedScreen>("Shop");
  // Both are cast to the common base, as an initializer list needs one element type.
  for (ViewModel<>* screen : {static_cast<ViewModel<>*>(simple), static_cast<ViewModel<>*>(animated)}) {
    SCOPED_TRACE(screen->sceneObject().name());
    screen->Initialize();
    // Drops whatever the set-up wrote, so the comparison starts at the opening.
    journal_.steps.clear();
    screen->Open([this] { journal_.steps.push_back("opened"); });
    engine_.RunFor(0.3);
    screen->Close([this] { journal_.steps.push_back("closed"); });
    engine_.RunFor(0.3);
    // A simple view is done within the Open call, so its callback comes before Bind. An animated
    // view is done some frames later, by which time Bind has run. Closing has the same order for
    // both.
    const std::vector<std::string> openOrder = screen == simple
                                                   ? std::vector<std::string>{"Activated", "opened", "Bind"}
                                                   : std::vector<std::string>{"Activated", "Bind", "opened"};
    std::vector<std::string> expected = openOrder;
    expected.insert(expected.end(), {"Unbind", "Deactivated", "closed"});
    EXPECT_EQ(journal_.steps, expected);
  }
  EXPECT_FALSE(animated->View()->contentRoot.activeSelf()) << "the closing animation hides the content";
  EXPECT_FALSE(animated->View()->screenBlocker.activeSelf());
  EXPECT_TRUE(animated->Model != nullptr);
}

TEST_F(ScreenTest, RequestsWhileBusyAreDroppedAndTheirCallbacksNeverRun) {
  auto* screen = MakeScreen<AnimatedScreen>("Victory");
  screen->Initialize();
  journal_.steps.clear();
  // Accepted requests add 1 and dropped ones would add 10, so a callback that ran wrongly shows in
  // the total, as 11 instead of 1.
  int opened = 0, closed = 0;
  screen->Open([&] { ++opened; });
  screen->Open([&] { opened += 10; });   // opening: dropped
  screen->Close([&] { closed += 10; });  // opening: dropped, it goes on opening
  EXPECT_TRUE(screen->View()->screenBlocker.activeSelf()) << "touches are caught while it animates";
  engine_.RunFor(0.3);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(screen->View()->IsOpened());
  screen->Open([&] { opened += 10; });  // open: dropped
  screen->Close([&] { ++closed; });
  screen->Close([&] { closed += 10; });  // closing: dropped
  screen->Open([&] { opened += 10; });   // closing: dropped
  engine_.RunFor(0.3);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(journal_.steps, (std::vector<std::string>{"Activated", "Bind", "Unbind", "Deactivated"}))
      << "no second Activated or Bind";

  screen->OpenImmediate();
  EXPECT_TRUE(screen->View()->contentRoot.activeSelf());
  screen->CloseImmediate();
  // The immediate opening binds before it announces itself, the reverse of the animated one; the
  // immediate closing keeps the usual order.
  EXPECT_EQ(journal_.steps, (std::vector<std::string>{"Activated", "Bind", "Unbind", "Deactivated", "Bind", "Activated",
                                                      "Unbind", "Deactivated"}));
}

TEST_F(ScreenTest, AScaledAnimationStallsWhilePausedAndAnUnscaledOnePlays) {
  for (bool useTimeScale : {true, false}) {
    SCOPED_TRACE(useTimeScale ? "scaled" : "unscaled");
    auto* screen = MakeScreen<AnimatedScreen>(useTimeScale ? "Scaled" : "Unscaled");
    screen->Initialize();
    static_cast<Rendal::Animations::ScaleAnimation*>(screen->View()->openAnimation.get())->useTimeScale = useTimeScale;
    // Scaled time stands still while the engine goes on running frames, as in a paused game. The
    // scaled screen is thus still opening after a whole second.
    engine_.time().timeScale = 0;
    bool opened = false;
    screen->Open([&] { opened = true; });
    engine_.RunFor(1);
    EXPECT_EQ(opened, !useTimeScale);
    EXPECT_EQ(screen->View()->IsOpeningOrClosing(), useTimeScale);
    // Both rounds share the fixture's engine, so the clock is set going again for the next one.
    engine_.time().timeScale = 1;
  }
}

TEST_F(ScreenTest, RegistryFindsExactTypesAndSkipsADuplicate) {
  auto* first = MakeScreen<SimpleScreen>("First");
  auto* twin = MakeScreen<SimpleScreen>("Twin");
  auto* other = MakeScreen<OtherScreen>("Other");
  UIModule* module = UIModule::Instance();
  ASSERT_NE(module, nullptr);
  // The order matters: the first of a type is kept, and the third entry shows that registration
  // goes on past the duplicate.
  module->viewModels = {first, twin, other};
  engine::LogCapture capture;
  // Initializes the screens it accepts, which is what gives them a model; the checks below use the
  // model to tell who was set up.
  module->InitializeModule();
  EXPECT_TRUE(capture.ContainsFragment("SimpleScreen is listed twice; the second is skipped"));
  EXPECT_EQ(module->Get<SimpleScreen>(), first);
  EXPECT_EQ(module->Get<OtherScreen>(), other) << "the entries after the duplicate still register";
  EXPECT_NE(other->Model, nullptr);
  EXPECT_EQ(twin->Model, nullptr) << "the duplicate is not initialized";
  EXPECT_EQ(module->Get<AnimatedScreen>(), nullptr) << "not registered";
  EXPECT_EQ(module->Get<ViewModel<>>(), nullptr) << "never under a base type";
  EXPECT_EQ(SplashUIModule::Instance()->Get<SimpleScreen>(), nullptr) << "the loading scene's registry is its own";
}

TEST_F(ScreenTest, AScreenViewReadFromAnObjectFileOpensAndCloses) {
  // Object references are written as paths from the root, and "#open" and "#close" point to
  // components of the same object by their id. The opening takes 0.2 seconds and the closing 0.1.
  const engine::Json document = engine::Json::parse(R"({ "objects": [
    { "name": "DefeatView",
      "components": [
        { "type": "AnimatedView", "fields": { "contentRoot": "DefeatView/Content", "screenBlocker": "DefeatView/Blocker",
                                                       "backgroundBlocker": "DefeatView/Backdrop",
                                                       "openAnimation": "#open", "closeAnimation": "#close" } },
        { "type": "ScaleAnimation", "id": "open", "fields": { "open": true, "duration": 0.2 } },
        { "type": "ScaleAnimation", "id": "close", "fields": { "duration": 0.1, "easeMode": "InBack" } } ],
      "children": [ { "name": "Content" }, { "name": "Blocker", "active": false },
                    { "name": "Backdrop", "active": false } ] } ] })");
  std::shared_ptr<engine::ObjectFile> file = engine::ObjectFile::Read(document, "DefeatView.json");
  ASSERT_TRUE(file);
  SceneObject root = engine::Instantiate(*file);
  // The screen is a type of this test, so it is added in code and given the view read from the
  // document.
  auto* screen = root.AddComponent<AnimatedScreen>();
  screen->journal = &journal_;
  screen->SetView(root.FindComponent<AnimatedView>());
  screen->Initialize();
  const SceneObject content = root.transform().Find("Content").sceneObject();
  const SceneObject backdrop = root.transform().Find("Backdrop").sceneObject();
  EXPECT_FALSE(content.activeSelf()) << "every screen starts hidden";

  bool opened = false;
  screen->Open([&] { opened = true; });
  EXPECT_TRUE(backdrop.activeSelf());
  // Halfway through the 0.2-second opening; the next run brings the total to 0.25, past its end.
  engine_.RunFor(0.1);
  EXPECT_FALSE(opened);
  engine_.RunFor(0.15);
  EXPECT_TRUE(opened);
  EXPECT_FLOAT_EQ(content.transform().localScale().x, 1);
  screen->Close({});
  // Longer than the 0.1-second closing, so the content and the backdrop must be hidden by now.
  engine_.RunFor(0.15);
  EXPECT_FALSE(content.activeSelf());
  EXPECT_FALSE(backdrop.activeSelf());
  EXPECT_FALSE(screen->View()->IsActive());
}

TEST(VisionActiveTest, EachVisionSetsTheLightSkyAndEffects) {
  struct Case {
    Models::Visions vision;
    bool thermal, night;  // the effects' enabled state after, both starting enabled
    float intensity;
    bool randomOffset;
  };
  // Each row starts from both effects on, intensity 0.7 and offset 0. The last row uses a value
  // outside the enumeration, which must leave all of that as it was.
  const Case cases[] = {
      {Models::Visions::Default, false, false, 1.2f, false},
      {Models::Visions::NightDefaultMode, true, true, 0.25f, true},
      {Models::Visions::TrijiconThermal, true, false, 0.25f, true},
      {Models::Visions::VulcanMGNight, false, true, 0.25f, true},
      {static_cast<Models::Visions>(9), true, true, 0.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.vision));
    engine::Engine engine;
    SceneObject level = SceneObject::Create("Level");
    auto* light = level.AddComponent<engine::render::Light>();
    light->setIntensity(0.7f);
    auto sky = std::make_shared<engine::render::Material>();
    sky->SetTextureOffset(engine::render::Material::kMainTexture, {0, 0});
    auto* thermal = level.AddComponent<SimpleView>();  // any component stands for an effect
    auto* night = level.AddComponent<ProbeView>();
    // Replaces the global source of the scene, so it has to be set before VisionActive. The lambda
    // refers to this round's locals, which is why each round sets its own.
    Rendal::Core::VisionScene::Source() = [&] {
      return Rendal::Core::VisionScene{c.vision, light, sky, {thermal}, {night}};
    };
    auto* screen = level.AddComponent<SimpleScreen>();
    screen->VisionActive({});
    EXPECT_EQ(thermal->enabled(), c.thermal);
    EXPECT_EQ(night->enabled(), c.night);
    EXPECT_FLOAT_EQ(light->intensity(), c.intensity);
    const engine::Vector2 offset = sky->GetTextureOffset(engine::render::Material::kMainTexture);
    // The night and thermal visions pick x at random, so only its range can be checked; y is fixed
    // at 1.
    if (c.randomOffset) {
      EXPECT_GE(offset.x, 0.3f);
      EXPECT_LE(offset.x, 0.51f);
      EXPECT_EQ(offset.y, 1);
    } else if (c.vision == Models::Visions::Default) {
      EXPECT_FLOAT_EQ(offset.x, 0.1f);
      EXPECT_EQ(offset.y, 1);
    } else {
      EXPECT_EQ(offset.x, 0);
    }
  }
}

}  // namespace
