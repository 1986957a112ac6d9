/*
 * Checks when buttons, toggles, sliders and input fields accept input and when they raise their
 * events. ButtonScene supplies a panel with a button and a click counter; the blocking test builds
 * a new one for every case, while the fixture tests inherit one. The value widgets share one
 * pattern: a listener records each event in a list, and the list must hold real changes only, with
 * silent setters and repeated values absent.
 */
#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiScene;
using testing::UiTest;

// A button in the middle of a panel: (100, 100) to (300, 200).
struct ButtonScene : UiScene {
  ButtonScene() {
    panel = Widget("Panel", {0, 0, 500, 500});
    RectTransform* rect = Widget("Button", {100, 100, 200, 100}, panel->sceneObject());
    rect->sceneObject().AddComponent<Image>();
    button = rect->sceneObject().AddComponent<Button>();
    // The handler captures this, so the scene must stay where it was built: a copy or a move would
    // leave it counting into the old object.
    listener = button->onClick.AddListener([this] { ++clicks; });
  }

  RectTransform* panel = nullptr;
  Button* button = nullptr;
  ScopedConnection listener;
  int clicks = 0;
};

// The leading :: selects GoogleTest's own namespace rather than the testing namespace that holds
// the UI fixtures.
class SelectableTest : public ::testing::Test, public ButtonScene {};

TEST(Selectable, APressIsRefusedWhileAnythingBlocksIt) {
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> block;
    bool pressed;
  };
  // Blocks can sit on the button, its object, its parent or a group above it. The last two cases
  // expect a press to succeed although a group above is set to not interactable.
  const Case cases[] = {
      {"nothing blocks", [](ButtonScene&) {}, true},
      {"not interactable", [](ButtonScene& t) { t.button->setInteractable(false); }, false},
      {"component disabled", [](ButtonScene& t) { t.button->setEnabled(false); }, false},
      {"object inactive", [](ButtonScene& t) { t.button->sceneObject().SetActive(false); }, false},
      {"parent inactive", [](ButtonScene& t) { t.panel->sceneObject().SetActive(false); }, false},
      {"group not interactable",
       [](ButtonScene& t) { t.panel->sceneObject().AddComponent<WidgetGroup>()->setInteractable(false); }, false},
      {"group lets taps through",
       [](ButtonScene& t) { t.panel->sceneObject().AddComponent<WidgetGroup>()->setBlocksPointer(false); }, false},
      {"a disabled group does not count",
       [](ButtonScene& t) {
         auto* group = t.panel->sceneObject().AddComponent<WidgetGroup>();
         group->setInteractable(false);
         group->setEnabled(false);
       },
       true},
      {"an inner group ignoring its parents lifts the block",
       [](ButtonScene& t) {
         t.panel->sceneObject().AddComponent<WidgetGroup>()->setInteractable(false);
         t.button->sceneObject().AddComponent<WidgetGroup>()->setIgnoreParentGroups(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes the scene for good, so it needs a fresh one; the counter then starts at 0
    // and reaches 1 after Click and 2 after the tap if nothing blocks.
    ButtonScene fresh;
    c.block(fresh);
    EXPECT_EQ(fresh.button->Click(), c.pressed);
    EXPECT_EQ(fresh.clicks, c.pressed ? 1 : 0);
    // A tap on the button's middle is refused the same way.
    PointerRouter::Tap({200, 150});
    EXPECT_EQ(fresh.clicks, c.pressed ? 2 : 0);
  }
}

TEST_F(SelectableTest, ListenersAreAddedAndRemoved) {
  int second = 0;
  ScopedConnection other = button->onClick.AddListener([&] {
    ++second;
    // The second click runs this again with a connection that is already removed, which must do no
    // harm. The first click counts in both listeners and the second only here, giving 1 and 2.
    button->onClick.RemoveListener(listener);  // removed mid-click: the first already ran
  });
  button->Click();
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 2);
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  EXPECT_TRUE(button->Click());  // pressed, with nobody listening
}

TEST_F(SelectableTest, ToggleNotifiesOnChangeOnlyAndShowsItsCheckMark) {
  RectTransform* rect = Widget("Toggle", {0, 600, 100, 100});
  auto* mark = rect->sceneObject().AddComponent<Image>();
  auto* toggle = rect->sceneObject().AddComponent<Toggle>();
  toggle->setGraphic(mark);
  // Declared before the connection, so it is destroyed after it; the handler refers to this list.
  std::vector<bool> seen;
  ScopedConnection changed = toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(mark->enabled());
  // The toggle starts off, so this raises nothing. Click then turns it on (first event), the
  // silent setter turns it off, and setIsOn(true) is a change again (second event).
  toggle->setIsOn(false);
  toggle->Click();
  toggle->SetIsOnWithoutNotify(false);
  toggle->setIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(mark->enabled());
  toggle->setInteractable(false);
  EXPECT_FALSE(toggle->Click());
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(SelectableTest, SliderKeepsItsValueInRange) {
  auto* slider = SceneObject::Create("Cursor").AddComponent<Slider>();
  std::vector<float> seen;
  ScopedConnection changed = slider->onValueChanged.AddListener([&](float value) { seen.push_back(value); });
  slider->setRange(0, 100);
  // Clamped to 100 before the event is raised, so listeners see 100 and not 150.
  slider->setValue(150);
  slider->setValue(100);  // unchanged: no event
  slider->setWholeNumbers(true);
  slider->setValue(42.6f);
  // The silent setter clamps as well: -5 becomes 0, with no event.
  slider->SetValueWithoutNotify(-5);
  EXPECT_EQ(seen, (std::vector<float>{100, 43}));
  EXPECT_EQ(slider->value(), 0);
  slider->setNormalizedValue(0.25f);
  EXPECT_EQ(slider->value(), 25);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  // Narrowing the range pulls the current value along: 25 lies below 50 and becomes 50.
  slider->setRange(50, 60);
  EXPECT_EQ(slider->value(), 50);
}

TEST_F(SelectableTest, InputFieldRaisesOnlyRealChanges) {
  auto* field = SceneObject::Create("Level input").AddComponent<InputField>();
  std::vector<std::string> seen;
  ScopedConnection changed = field->onValueChanged.AddListener([&](const std::string& text) { seen.push_back(text); });
  field->setText("12");
  field->setText("12");  // unchanged: no event
  field->SetTextWithoutNotify("7");
  // Compared with the silently set "7", so emptying the field is a change and raises an event with
  // an empty string.
  field->setText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"12", ""}));
}

}  // namespace
}  // namespace engine::ui
