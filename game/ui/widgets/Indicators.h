#pragma once
// Small state widgets: Views::OnOffIndicator (an image showing a passed or a not-passed sprite; the
// hub map's level pins derive from it), Views::PageIndicatorElement (a page dot shown or hidden)
// and Views::ItemElement (the base of the item cells, with their thumbnail).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace Views {

class OnOffIndicator : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<OnOffIndicator>& fields);

  bool State() const { return state; }
  // Stores the state and shows its sprite.
  void SetState(bool value);
  const std::string& Passed() const { return passed; }
  void SetPassed(std::string sprite) { passed = std::move(sprite); }
  const std::string& NotPassed() const { return notPassed; }
  void SetNotPassed(std::string sprite) { notPassed = std::move(sprite); }
  // The image shows `passed` while the state is on, else `notPassed`.
  void SetSpriteForState();

  engine::Ref<engine::ui::Image> image;

 protected:
  void OnCreate() override { SetSpriteForState(); }

  bool state = false;
  std::string notPassed;
  std::string passed;
};

class PageIndicatorElement : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<PageIndicatorElement>& fields);
  void SetState(bool state);

  engine::SceneObject indicator;
};

class ItemElement : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<ItemElement>& fields);

  engine::Ref<engine::ui::Image> thumbnail;
};

}  // namespace Views
