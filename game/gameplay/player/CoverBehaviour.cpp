#include "game/gameplay/player/CoverBehaviour.h"

void CoverBehaviour::DeclareFields(engine::FieldList<CoverBehaviour>& fields) {
  fields.Add("createPos", &CoverBehaviour::createPos)
      .Add("coverOffset", &CoverBehaviour::coverOffset)
      .Add("coverRot", &CoverBehaviour::coverRot)
      .Add("eventCover", &CoverBehaviour::eventCover);
}
