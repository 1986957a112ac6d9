#pragma once
// Views::LevelPinView: one level pin of the hub map's trail, an on/off image (passed or not) with
// the level number and the loot-box and difficulty markers.
//
//   pin->SetPinText("24");
//   pin->SetLootBoxLevel(LootBoxManager::HasLootBox(25), 24 < playedLevel);
//
// Each part is touched only when the layout sets it. A pin that becomes inactive hides its
// loot-box and difficulty markers.

#include <string>

#include "game/ui/widgets/Indicators.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Views {

class LevelPinView : public OnOffIndicator {
 public:
  static void DeclareFields(engine::FieldList<LevelPinView>& fields);

  // Shows the loot-box marker on a level that grants a box (hides it on one that does not) and
  // sets the icon's state to `collected`.
  void SetLootBoxLevel(bool isLootBoxLevel, bool collected);
  // Shows the difficulty marker.
  void SetDifficultLevel();
  std::string PinText() const;
  void SetPinText(std::string text);
  // The pin's layout rectangle.
  engine::ui::RectTransform* RectTransform() const;

  engine::Ref<engine::ui::Text> levelTextView;
  engine::SceneObject lootBoxIndicator;
  engine::Ref<OnOffIndicator> lootBoxIcon;
  engine::SceneObject difficultyIndicator;

 protected:
  void OnDisabled() override;
};

}  // namespace Views
