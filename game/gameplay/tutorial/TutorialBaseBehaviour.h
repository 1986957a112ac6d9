#pragma once
// Behaviours::Tutorial::TutorialBaseBehaviour: the base of a level's tutorial, created by the
// tutorial manager under the in-game panel: its own start and end.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Behaviours::Tutorial {

class TutorialBaseBehaviour : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TutorialBaseBehaviour>&) {}
  virtual void Initialize() = 0;
  virtual void Dispose() = 0;
};

}  // namespace Behaviours::Tutorial
