#include "platform/ui/PointerRouter.h"

#include <vector>

#include "UiFixture.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// A pointer-click receiver that is no selectable, as the game's own widgets are.
class ClickCounter : public Component, public ClickReceiver {
 public:
  int clicks = 0;
  Vector2 lastPosition;
  void OnPointerClick(const PointerEvent& event) override {
    ++clicks;
    lastPosition = event.position;
  }
};

class PointerRouterTest : public UiTest {
 protected:
  ClickCounter* Receiver(const std::string& name, Rect area, SceneObject parent = {}) {
    RectTransform* rect = Widget(name, area, parent);
    rect->sceneObject().AddComponent<Image>();
    return rect->sceneObject().AddComponent<ClickCounter>();
  }
};

TEST_F(PointerRouterTest, TheTopmostGraphicTakesTheTap) {
  ClickCounter* below = Receiver("Below", {0, 0, 400, 400});
  ClickCounter* above = Receiver("Above", {0, 0, 200, 200});  // a later sibling: drawn over
  EXPECT_EQ(PointerRouter::Tap({100, 100}), above->sceneObject());
  EXPECT_EQ(PointerRouter::Tap({300, 300}), below->sceneObject());

  // A second canvas sorted higher covers both.
  SceneObject overlayObject = SceneObject::Create("Overlay");
  auto* overlay = overlayObject.AddComponent<Canvas>();
  overlay->SetScreenSize({1000, 2000});
  overlay->setSortingOrder(10);
  ClickCounter* popup = Receiver("Popup", {0, 0, 1000, 1000}, overlayObject);
  EXPECT_EQ(PointerRouter::Tap({100, 100}), popup->sceneObject());

  // Lowered below the first canvas, it lets the tap through again.
  overlay->setSortingOrder(-1);
  EXPECT_EQ(PointerRouter::Tap({100, 100}), above->sceneObject());
  EXPECT_EQ(above->clicks, 2);
  EXPECT_EQ(above->lastPosition, (Vector2{100, 100}));
  EXPECT_EQ(below->clicks, 1);
  EXPECT_EQ(popup->clicks, 1);
}

TEST_F(PointerRouterTest, TapsPassThroughWhatDoesNotCatchThemAndReachTheParent) {
  ClickCounter* card = Receiver("Card", {0, 0, 400, 400});
  // A label inside the card with no handler of its own: the card takes its taps.
  RectTransform* label = Widget("Label", {0, 0, 100, 100}, card->sceneObject());
  label->sceneObject().AddComponent<Image>();
  EXPECT_EQ(PointerRouter::Tap({250, 250}), card->sceneObject());
  // A decoration over the card that is not a tap target is passed through.
  RectTransform* shine = Widget("Shine", {0, 0, 1000, 1000});
  shine->sceneObject().AddComponent<Image>()->setReceivesPointer(false);
  EXPECT_EQ(PointerRouter::Tap({50, 50}), card->sceneObject());
  // A group that lets taps through hides the card from them.
  card->sceneObject().AddComponent<WidgetGroup>()->setBlocksPointer(false);
  EXPECT_FALSE(PointerRouter::Tap({50, 50}));
  EXPECT_EQ(card->clicks, 2);
  EXPECT_FALSE(PointerRouter::Click(card->sceneObject()));
}

TEST_F(PointerRouterTest, ATapSelectsAButtonAndATapElsewhereClearsIt) {
  auto* system = SceneObject::Create("PointerRouter").AddComponent<PointerRouter>();
  RectTransform* rect = Widget("Button", {0, 0, 100, 100});
  rect->sceneObject().AddComponent<Image>();
  rect->sceneObject().AddComponent<Button>();
  PointerRouter::Tap({50, 50});
  EXPECT_EQ(system->selectedObject(), rect->sceneObject());
  PointerRouter::Tap({900, 1900});
  EXPECT_FALSE(system->selectedObject());
}

// What the frame's OnUpdate saw selected while a press went down.
class SelectionProbe : public Component {
 public:
  std::vector<SceneObject> seen;

 protected:
  void OnUpdate() override {
    bool pressed = Input::GetMouseButtonDown(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    if (pressed) seen.push_back(PointerRouter::current()->selectedObject());
  }
};

TEST_F(PointerRouterTest, APressOnNothingClearsTheSelectionBeforeTheFramesUpdates) {
  // The probe is made first, so it would run before the pointer router's own OnUpdate.
  auto* probe = SceneObject::Create("Probe").AddComponent<SelectionProbe>();
  auto* system = SceneObject::Create("PointerRouter").AddComponent<PointerRouter>();
  RectTransform* rect = Widget("Button", {0, 0, 100, 100});
  rect->sceneObject().AddComponent<Image>();
  rect->sceneObject().AddComponent<Button>();
  engine.RunFrame(1.0 / 60);
  auto touch = [&](Vector2 at, TouchPhase phase) {
    engine.input().SetTouches({Touch{0, at, {}, phase}});
    engine.RunFrame(1.0 / 60);
  };
  touch({50, 50}, TouchPhase::Began);
  touch({50, 50}, TouchPhase::Ended);
  ASSERT_EQ(system->selectedObject(), rect->sceneObject());
  // A press on the button keeps it selected; one on nothing clears it at once, by touch or mouse
  // (the button is tapped again between the two).
  touch({50, 50}, TouchPhase::Began);
  touch({50, 50}, TouchPhase::Ended);
  touch({900, 1900}, TouchPhase::Began);
  EXPECT_FALSE(system->selectedObject());
  touch({900, 1900}, TouchPhase::Ended);
  touch({50, 50}, TouchPhase::Began);
  touch({50, 50}, TouchPhase::Ended);
  engine.input().SetTouches({});
  engine.input().SetMousePosition({900, 1900});
  engine.input().PressMouseButton(0);
  engine.RunFrame(1.0 / 60);
  engine.input().ReleaseMouseButton(0);
  engine.RunFrame(1.0 / 60);
  const std::vector<SceneObject> expected{{}, rect->sceneObject(), {}, {}, {}};
  EXPECT_EQ(probe->seen, expected);
}

TEST_F(PointerRouterTest, ATouchClicksWhatItWentDownAndUpOn) {
  SceneObject::Create("PointerRouter").AddComponent<PointerRouter>();
  ClickCounter* left = Receiver("Left", {0, 0, 100, 100});
  ClickCounter* right = Receiver("Right", {200, 0, 100, 100});
  engine.RunFrame(1.0 / 60);  // the pointer router starts
  auto touch = [&](Vector2 at, TouchPhase phase, int finger = 0) {
    engine.input().SetTouches({Touch{finger, at, {}, phase}});
    engine.RunFrame(1.0 / 60);
  };
  touch({50, 50}, TouchPhase::Began);
  touch({50, 50}, TouchPhase::Ended);
  EXPECT_EQ(left->clicks, 1);
  touch({50, 50}, TouchPhase::Began);
  touch({250, 50}, TouchPhase::Ended);  // slid off onto another receiver
  touch({250, 50}, TouchPhase::Began, 1);
  touch({250, 50}, TouchPhase::Canceled, 1);
  EXPECT_EQ(left->clicks, 1);
  EXPECT_EQ(right->clicks, 0);
  // The mouse's left button does the same.
  engine.input().SetMousePosition({250, 50});
  engine.input().PressMouseButton(0);
  engine.RunFrame(1.0 / 60);
  engine.input().ReleaseMouseButton(0);
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(right->clicks, 1);
}

// What a tap on a text widget told its handler: where, through which camera, and the link there.
class LinkProbe : public Component, public ClickReceiver {
 public:
  int clicks = 0;
  Ref<render::Camera> camera;
  int link = -2;
  void OnPointerClick(const PointerEvent& event) override {
    ++clicks;
    camera = event.pressCamera;
    link = FindComponent<Text>()->FindLinkAt(event.position, event.pressCamera.get());
  }
};

TEST_F(PointerRouterTest, ACanvasInTheWorldIsTappedThroughItsCameraAndItsLinksAreFoundThroughIt) {
  auto* camera = SceneObject::Create("Camera").AddComponent<render::Camera>();
  // A sign 400 units ahead of the camera, turned a little: its plane is not the screen's.
  SceneObject sign = SceneObject::Create("Sign");
  sign.transform().setPosition({30, -20, 400});
  sign.transform().setRotation(Quaternion::Euler(0, 25, 0));
  sign.AddComponent<RectTransform>()->setSizeDelta({300, 120});
  sign.AddComponent<Canvas>()->setViewingCamera(camera);
  RectTransform* label = Widget("Label", {0, 0, 300, 120}, sign);
  auto* text = label->sceneObject().AddComponent<Text>();
  text->setFontSize(20);
  text->setText("Read <link=\"privacy\">this</link> or <link=\"terms\">that</link> first");
  auto* probe = label->sceneObject().AddComponent<LinkProbe>();

  // The screen point of a character's centre, as the camera shows it.
  auto onScreen = [&](int character) {
    Vector2 local = text->CharacterBoxes()[std::size_t(character)].center();
    Vector3 screen = camera->WorldToScreen(text->transform().TransformPoint({local.x, local.y, 0}));
    return Vector2{screen.x, screen.y};
  };
  struct Case {
    const char* name;
    int character;  // into the plain text "Read this or that first"
    int link;
  };
  const Case cases[] = {{"on the first link", 6, 0}, {"between the links", 10, -1}, {"on the second link", 14, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointerRouter::Tap(onScreen(c.character)), label->sceneObject());
    EXPECT_EQ(probe->camera.get(), camera);
    EXPECT_EQ(probe->link, c.link);
  }
  // Off the sign, the camera's ray meets nothing.
  EXPECT_FALSE(PointerRouter::Tap({5, 5}));
  EXPECT_EQ(probe->clicks, 3);

  // A canvas on the screen is tapped at the screen point itself, through no camera.
  RectTransform* flat = Widget("Flat", {0, 0, 200, 100});
  auto* flatText = flat->sceneObject().AddComponent<Text>();
  flatText->setFontSize(20);
  flatText->setText("<link=\"privacy\">policy</link>");
  auto* flatProbe = flat->sceneObject().AddComponent<LinkProbe>();
  const Rect box = flatText->CharacterBoxes()[2];
  const Vector3 point = flatText->transform().TransformPoint({box.center().x, box.center().y, 0});
  EXPECT_EQ(PointerRouter::Tap({point.x, point.y}), flat->sceneObject());
  EXPECT_FALSE(flatProbe->camera);
  EXPECT_EQ(flatProbe->link, 0);
}

}  // namespace
}  // namespace engine::ui
