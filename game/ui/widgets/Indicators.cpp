/*
 * Turns a stored or given state into something visible: a sprite choice or an object's visibility.
 */
#include "game/ui/widgets/Indicators.h"

namespace Views {

void OnOffIndicator::DeclareFields(engine::FieldList<OnOffIndicator>& fields) {
  fields.Add("state", &OnOffIndicator::state)
      .Add("image", &OnOffIndicator::image)
      .Add("notPassed", &OnOffIndicator::notPassed)
      .Add("passed", &OnOffIndicator::passed);
}

void OnOffIndicator::SetState(bool value) {
  // Stored first, because SetSpriteForState reads the field.
  state = value;
  SetSpriteForState();
}

void OnOffIndicator::SetSpriteForState() {
  // Without an image the state is still kept, and a later call can show it. Changing a sprite name
  // alone doesn't refresh the image.
  if (engine::ui::Image* shown = image.get()) shown->setSprite(state ? passed : notPassed);
}

void PageIndicatorElement::DeclareFields(engine::FieldList<PageIndicatorElement>& fields) {
  fields.Add("indicator", &PageIndicatorElement::indicator);
}

void PageIndicatorElement::SetState(bool state) {
  if (indicator) indicator.SetActive(state);
}

void ItemElement::DeclareFields(engine::FieldList<ItemElement>& fields) {
  fields.Add("thumbnail", &ItemElement::thumbnail);
}

}  // namespace Views
