#include "sdk/startup/levels/LevelBaseSO.h"

#include "platform/engine/TypeRegistry.h"

namespace QuillmoorGames::GameUtilities {

void TemplateLevelBaseSO::DeclareFields(engine::FieldList<TemplateLevelBaseSO>& fields) {
  fields.Add("Level", static_cast<TemplateLevelBase TemplateLevelBaseSO::*>(&TemplateLevelBaseSO::Level));
}

void SceneLevelBaseSO::DeclareFields(engine::FieldList<SceneLevelBaseSO>& fields) {
  fields.Add("Level", static_cast<SceneLevelBase SceneLevelBaseSO::*>(&SceneLevelBaseSO::Level));
}

ENGINE_REGISTER_ASSET(TemplateLevelBaseSO);
ENGINE_REGISTER_ASSET(SceneLevelBaseSO);

}  // namespace QuillmoorGames::GameUtilities
