/*
 * Drives small UI widgets with an engine running and checks what they leave in the scene. The
 * tests build objects in code, fill in fields a scene would supply, then call the widget or run
 * the engine for a stretch of time and read the result back. The toggle tests share a fixture that
 * logs the raised values, because both their number and their order matter. The button sound and
 * slide tests create their objects between BeginConstruction and EndConstruction, so that fields
 * can be set before OnCreate runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/foundation/services/AudioManager.h"
#include "game/ui/widgets/ButtonAudio.h"
#include "game/ui/widgets/CustomButtonElement.h"
#include "game/ui/widgets/ElementView.h"
#include "game/ui/widgets/Indicators.h"
#include "game/ui/widgets/ModernToggleElement.h"
#include "platform/engine/Engine.h"
#include "platform/os/Phone.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

TEST(CustomButtonElementTest, LooksChangeOnlyWithTheStateAndClicksOnlyWhileInteractable) {
  engine::Engine engine;
  SceneObject dark = SceneObject::Create("Dark");
  SceneObject light = SceneObject::Create("Light");
  dark.SetActive(true);  // both as the scene left them
  auto* button = SceneObject::Create("Button").AddComponent<Views::CustomButtonElement>();
  button->blackens = {dark};
  button->lightens = {light};
  int clicks = 0;
  engine::ScopedConnection listener = button->onClick.AddListener([&] { ++clicks; });

  // The button starts interactable, so this call returns early and must not hide the dark group.
  button->SetInteractable(true);
  EXPECT_TRUE(dark.activeSelf()) << "no change, not even of the groups";
  button->OnPointerClick({});
  EXPECT_EQ(clicks, 1);
  // The first real change: the dark group gets !false and the light group gets false, whatever the
  // scene had set before.
  button->SetInteractable(false);
  EXPECT_TRUE(dark.activeSelf());
  EXPECT_FALSE(light.activeSelf());
  button->OnPointerClick({});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  EXPECT_FALSE(dark.activeSelf());
  EXPECT_TRUE(light.activeSelf());
}

class ToggleTest : public ::testing::Test {
 protected:
  // With closed at the origin and opened at x = 100, a duration of 0.5 s moves the knob 200 units
  // a second. It passes the middle after about 0.25 s, and the waits in the tests are chosen
  // around that moment.
  ToggleTest() {
    SceneObject root = SceneObject::Create("Toggle");
    toggle_ = root.AddComponent<Views::ModernToggleElement>();
    toggle_->knob = SceneObject::Create("Knob").transform();
    toggle_->closed = SceneObject::Create("Closed").transform();
    toggle_->opened = SceneObject::Create("Opened").transform();
    toggle_->opened.setLocalPosition({100, 0, 0});
    toggle_->onKnob = SceneObject::Create("OnFace");
    toggle_->offKnob = SceneObject::Create("OffFace");
    auto* background = root.AddComponent<engine::ui::Image>();
    toggle_->stateBg = background;
    toggle_->animationDuration = 0.5f;
    changes_ = toggle_->StateChanged().Connect([this](bool on) { raised_.push_back(on); });
  }

  engine::Engine engine_;
  Views::ModernToggleElement* toggle_ = nullptr;
  std::vector<bool> raised_;
  // Declared after raised_, so it is destroyed first and the callback's connection ends before the
  // vector it writes to.
  engine::ScopedConnection changes_;
};

TEST_F(ToggleTest, AClickTravelsOnRealTimeRaisingHalfwayAndSettingTheStateOnArrival) {
  toggle_->Set(false);
  EXPECT_EQ(raised_, std::vector<bool>{false}) << "Set raises even for the state it has";
  // Stops game time, so the knob can only get across if the travel counts unscaled time.
  engine_.time().timeScale = 0;
  toggle_->OnPointerClick({});
  EXPECT_EQ(toggle_->stateBg->color().g, 1.0f) << "green at once";
  // About a fifth of the way (0.1 / 0.5), so nothing has been raised yet and a second click finds
  // the toggle still animating.
  engine_.RunFor(0.1);
  toggle_->OnPointerClick({});  // ignored while it travels
  EXPECT_EQ(raised_.size(), 1u);
  EXPECT_FALSE(toggle_->State());
  // 0.35 s in all puts the knob near 0.7 of the way: past the middle, where the faces switch, but
  // short of arrival, where the state changes.
  engine_.RunFor(0.25);
  EXPECT_EQ(raised_, (std::vector<bool>{false, true})) << "raised halfway";
  EXPECT_TRUE(toggle_->onKnob.activeSelf());
  EXPECT_FALSE(toggle_->State()) << "the state changes on arrival";
  // 0.65 s in all is beyond the 0.5 s duration, which leaves room for the frame steps not adding
  // up exactly.
  engine_.RunFor(0.3);
  EXPECT_TRUE(toggle_->State());
  EXPECT_FALSE(toggle_->Animating());
  EXPECT_FLOAT_EQ(toggle_->knob.position().x, 100);
  // One value came from Set and one from the middle of the travel; arriving adds none.
  EXPECT_EQ(raised_.size(), 2u);
}

TEST_F(ToggleTest, SetStopsATravelAndCoincidingPositionsArriveAtOnce) {
  toggle_->Set(false);
  toggle_->OnPointerClick({});
  engine_.RunFor(0.1);
  // The state is still false here, as the travel hadn't arrived, yet Set must raise again and
  // bring the knob back from about x = 20.
  toggle_->Set(false);
  EXPECT_FALSE(toggle_->Animating());
  EXPECT_FLOAT_EQ(toggle_->knob.localPosition().x, 0);
  // Longer than a whole travel, so a routine that had survived Set would have arrived by now and
  // turned the state on.
  engine_.RunFor(0.6);
  EXPECT_FALSE(toggle_->State());
  EXPECT_EQ(raised_, (std::vector<bool>{false, false}));

  // Puts both ends in one place. The whole distance is then 0, the travel's loop is skipped, and
  // the click has its full effect before OnPointerClick returns.
  toggle_->opened.setLocalPosition({0, 0, 0});
  toggle_->OnPointerClick({});
  EXPECT_FALSE(toggle_->Animating()) << "no way to go: arrived";
  EXPECT_TRUE(toggle_->State());
  EXPECT_EQ(raised_.size(), 2u) << "arriving at once raises nothing";
}

TEST(IndicatorTest, SpritesFollowTheStateAndValueViewsWriteTheirComponent) {
  engine::Engine engine;
  SceneObject pin = SceneObject::Create("Pin");
  auto* image = pin.AddComponent<engine::ui::Image>();
  auto* indicator = pin.AddComponent<Views::OnOffIndicator>();
  indicator->image = image;
  // The setters only store the names; the image changes when SetState picks one of them.
  indicator->SetPassed("Sprites/Passed");
  indicator->SetNotPassed("Sprites/Locked");
  indicator->SetState(true);
  EXPECT_EQ(image->sprite(), "Sprites/Passed");
  indicator->SetState(false);
  EXPECT_EQ(image->sprite(), "Sprites/Locked");

  SceneObject label = SceneObject::Create("Label");
  label.AddComponent<engine::ui::Text>();
  auto* text = label.AddComponent<Views::TextView>();
  text->Prefix = "x";
  text->SetValue("4");
  // Value reads the text component itself, so it returns the decorated text and not the "4" that
  // was passed in.
  EXPECT_EQ(text->Value(), "x4") << "no postfix counts as empty";
  auto* scale = label.AddComponent<Views::LocalScaleXView>();
  label.transform().setLocalScale({1, 2, 3});
  scale->SetValue(0.5f);
  EXPECT_EQ(label.transform().localScale(), (Vector3{0.5f, 2, 3}));
}

TEST(ButtonAudioTest, AClickIsASelectionHapticAndTheClickOrVisionSound) {
  for (bool vision : {false, true}) {
    SCOPED_TRACE(vision ? "vision button" : "plain button");
    // Built anew for each pass, since the check below wants exactly one haptic from one click.
    engine::Engine engine;
    Managers::AudioManager* audio = Managers::AudioManager::Instance();
    auto* ui = SceneObject::Create("UI").AddComponent<engine::audio::SoundSource>();
    audio->_uiAudioSource = ui;
    // With a single clip listed, the expected name doesn't depend on which entry is played.
    audio->_buttonAudios = {Managers::AudioManager::Clip(std::make_shared<engine::audio::SoundClip>(1.0f, "Click"))};
    audio->_visionSFX = Managers::AudioManager::Clip(std::make_shared<engine::audio::SoundClip>(1.0f, "Vision"));
    engine.BeginConstruction();
    SceneObject button = SceneObject::Create("Button");
    auto* pressed = button.AddComponent<engine::ui::Button>();
    button.AddComponent<ButtonAudio>()->visionButton = vision;
    engine.EndConstruction();
    pressed->onClick.Invoke();
    EXPECT_EQ(ui->clip()->name(), vision ? "Vision" : "Click");
    const std::vector<os::HapticEvent> felt = os::Phone::Current().haptics();
    // An assert and not an expect, because the next line indexes the first entry and must not run
    // on an empty list.
    ASSERT_EQ(felt.size(), 1u);
    EXPECT_EQ(felt[0].what, "Selection");
  }
}

TEST(SlideLoadingControlTest, PicksOneOfItsPicturesOrLeavesTheImage) {
  engine::Engine engine;
  for (bool withPictures : {true, false}) {
    // slideImgs is filled after AddComponent but read in OnCreate, so the picture can only be
    // chosen once EndConstruction lets OnCreate run.
    engine.BeginConstruction();
    SceneObject slide = SceneObject::Create("Slide");
    slide.AddComponent<engine::ui::Image>()->setSprite("Sprites/Default");
    auto* control = slide.AddComponent<SlideLoadingControl>();
    if (withPictures) control->slideImgs = {"Sprites/A", "Sprites/B"};
    engine.EndConstruction();
    const std::string shown = slide.FindComponent<engine::ui::Image>()->sprite();
    if (withPictures) {
      // The choice is random, so either picture passes.
      EXPECT_TRUE(shown == "Sprites/A" || shown == "Sprites/B") << shown;
    } else {
      EXPECT_EQ(shown, "Sprites/Default");
    }
  }
}

}  // namespace
