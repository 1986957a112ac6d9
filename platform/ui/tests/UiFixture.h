#pragma once
// A screen-space canvas of 1000 x 2000 pixels and helpers to put widgets on it.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui::testing {

struct UiScene {
  UiScene() {
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject.AddComponent<Canvas>();
    canvas->SetScreenSize({1000, 2000});
  }

  // A widget under `parent` whose rectangle covers `area` of the parent (anchors collapsed to the
  // parent's lower left corner, pivot in the middle).
  RectTransform* Widget(const std::string& name, Rect area, SceneObject parent = {}) {
    SceneObject object = SceneObject::Create(name);
    object.transform().SetParent((parent ? parent : canvasObject).transform(), false);
    auto* rect = object.AddComponent<RectTransform>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setSizeDelta(area.size());
    rect->setAnchoredPosition(area.center());
    return rect;
  }

  Engine engine;
  SceneObject canvasObject;
  Canvas* canvas = nullptr;
};

class UiTest : public ::testing::Test, public UiScene {};

}  // namespace engine::ui::testing
