/*
 * Maps the JSON key "Level" to the inherited member in both asset classes; the casts retype its
 * pointer from the base template to the derived class.
 */
#include "sdk/startup/levels/LevelBaseSO.h"

namespace QuillmoorGames::GameUtilities {

void TemplateLevelBaseSO::DeclareFields(engine::FieldList<TemplateLevelBaseSO>& fields) {
  fields.Add("Level", static_cast<TemplateLevelBase TemplateLevelBaseSO::*>(&TemplateLevelBaseSO::Level));
}

void SceneLevelBaseSO::DeclareFields(engine::FieldList<SceneLevelBaseSO>& fields) {
  fields.Add("Level", static_cast<SceneLevelBase SceneLevelBaseSO::*>(&SceneLevelBaseSO::Level));
}


}  // namespace QuillmoorGames::GameUtilities
