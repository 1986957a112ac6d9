/*
 * Checks that widgets can be found by type name and that loading their fields from JSON applies
 * the same rules as their setters. Load parses a JSON text and hands it to the field table of the
 * widget's class; the tests then read the results through the ordinary getters. Loading must
 * clamp, round and lay out as usual, yet raise no change events.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine::ui {
namespace {

using testing::UiTest;

class WidgetFieldsTest : public UiTest {
 protected:
  // A field that fails to load fails the test with the loader's own message, but the test carries
  // on.
  template <class W>
  void Load(W& widget, const char* json) {
    std::string problem;
    EXPECT_TRUE(FieldsOf<W>().Load(widget, Json::parse(json), &problem)) << problem;
  }
};

TEST_F(WidgetFieldsTest, EveryWidgetIsAComponentTypeByItsName) {
  for (const char* name : {"RectTransform", "Canvas", "WidgetGroup", "Image", "RawImage", "Text", "Button", "Toggle",
                           "Slider", "InputField", "ScrollView", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                           "GridLayoutGroup", "PointerRouter", "PagedScrollView"}) {
    SCOPED_TRACE(name);
    const RegisteredType<Component>* type = ComponentTypes::Find(name);
    // Asserted, since the next line dereferences the type; the first missing name therefore ends
    // the whole test.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->create, nullptr);
  }
  EXPECT_NE(FieldsOf<Button>().Find("targetGraphic"), nullptr);  // from its base
  EXPECT_NE(FieldsOf<Image>().Find("color"), nullptr);
}

TEST_F(WidgetFieldsTest, LoadedWidgetsKeepTheirRules) {
  auto* slider = SceneObject::Create("Cursor").AddComponent<Slider>();
  int changes = 0;
  ScopedConnection changed = slider->onValueChanged.AddListener([&](float) { ++changes; });
  // The value stands before its range and the whole-number flag, yet the result must obey them
  // all: 42.4 lies within 0 to 100 and rounds to 42.
  Load(*slider, R"({"value": 42.4, "minValue": 0, "maxValue": 100, "wholeNumbers": true})");
  EXPECT_EQ(slider->value(), 42);
  EXPECT_EQ(changes, 0);  // loading is no change by the player
  auto* input = SceneObject::Create("Input").AddComponent<InputField>();
  ScopedConnection typed = input->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  Load(*input, R"({"text": "12", "interactable": false})");
  EXPECT_EQ(input->text(), "12");
  EXPECT_FALSE(input->interactable());
  EXPECT_EQ(changes, 0);

  RectTransform* panel = Widget("Panel", {0, 0, 400, 400});
  RectTransform* badge = Widget("Badge", {0, 0, 10, 10}, panel->sceneObject());
  // The position stands before the anchors it depends on. The anchor is the panel's corner (400,
  // 400), the centre lies at 375, and half of 50 brings the badge's corner back to 400.
  Load(*badge, R"({"anchoredPosition": [-25, -25], "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [50, 50]})");
  EXPECT_EQ(badge->GetWorldCorners()[2], (Vector3{400, 400, 0}));

  auto* text = badge->sceneObject().AddComponent<Text>();
  Load(*text, R"({"text": "<link=terms>terms</link>", "alignment": "MiddleCenter", "color": [1, 0, 0, 1]})");
  // Links come from parsing the text, so this shows that a loaded text is parsed like one that was
  // set.
  ASSERT_EQ(text->links().size(), 1u);
  EXPECT_EQ(text->alignment(), Alignment::MiddleCenter);
  EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));

  auto* grid = panel->sceneObject().AddComponent<GridLayoutGroup>();
  Load(*grid, R"({"padding": {"left": 8, "top": 4}, "cellSize": [64, 64], "constraint": "FixedColumnCount",
                  "constraintCount": 0})");
  EXPECT_EQ(grid->padding().left, 8);
  EXPECT_EQ(grid->constraint(), GridConstraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount(), 1);  // at least one column
}

}  // namespace
}  // namespace engine::ui
