#pragma once
// TargetsManager: the shooting range's reward keeper. caseCoin holds the coins won in the current
// range visit; the range's installation sets it to 0.

#include "game/foundation/SingletonBehaviour.h"

class TargetsManager : public Utilities::SingletonBehaviour<TargetsManager> {
 public:
  static void DeclareFields(engine::FieldList<TargetsManager>&) {}

  // Coins won in the current range visit.
  int caseCoin = 0;
};
