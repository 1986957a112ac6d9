/*
 * Passes the map's settings on to the pin's parts, skipping parts that are not set. The passed
 * state itself lives in the OnOffIndicator base.
 */
#include "game/screens/map/LevelPinView.h"

namespace Views {

void LevelPinView::DeclareFields(engine::FieldList<LevelPinView>& fields) {
  fields.Base<OnOffIndicator>()
      .Add("levelTextView", &LevelPinView::levelTextView)
      .Add("lootBoxIndicator", &LevelPinView::lootBoxIndicator)
      .Add("lootBoxIcon", &LevelPinView::lootBoxIcon)
      .Add("difficultyIndicator", &LevelPinView::difficultyIndicator);
}

void LevelPinView::SetLootBoxLevel(bool isLootBoxLevel, bool collected) {
  if (lootBoxIndicator) lootBoxIndicator.SetActive(isLootBoxLevel);
  // The icon's state is set even when the marker around it is hidden.
  if (OnOffIndicator* icon = lootBoxIcon.get()) icon->SetState(collected);
}

void LevelPinView::SetDifficultLevel() {
  if (difficultyIndicator) difficultyIndicator.SetActive(true);
}

std::string LevelPinView::PinText() const { return levelTextView ? levelTextView->text() : std::string(); }

void LevelPinView::SetPinText(std::string text) {
  if (engine::ui::Text* shown = levelTextView.get()) shown->setText(std::move(text));
}

engine::ui::RectTransform* LevelPinView::RectTransform() const {
  return sceneObject().FindComponent<engine::ui::RectTransform>();
}

// SetDifficultLevel can only switch its marker on, so this is where the class switches it off
// before the pin is used again.
void LevelPinView::OnDisabled() {
  if (lootBoxIndicator) lootBoxIndicator.SetActive(false);
  if (difficultyIndicator) difficultyIndicator.SetActive(false);
}

}  // namespace Views
