#pragma once
// EnemyAdvanced: an enemy's behaviour (patrol, cover, aim and shoot). What is here so far is the
// name of the alert animation it chose last, which a dead body's pose copy looks at.
//
// Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

class EnemyAdvanced : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<EnemyAdvanced>& fields) {
    fields.Add("currentAnim", &EnemyAdvanced::currentAnim);
  }

  // The alert animation last chosen ("EnemyLookAround", ...); empty before any.
  std::string currentAnim;
};
