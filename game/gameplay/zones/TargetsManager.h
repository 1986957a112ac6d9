#pragma once
// TargetsManager: the shooting range's reward keeper, one per game scene. TargetList is the reward
// table (made with the manager, in this order: 250, 500, 750 and 1000 coins, then the skull);
// rewardImages and FXList hold one sprite and one hit effect per row, in the same order, from the
// scene. caseCoin holds the coins won in the current range visit; the range's installation sets it
// to 0.
//
//   TargetsManager* targets = TargetsManager::Instance();
//   const Targets& row = targets->TargetList[index];
//   if (!row.skull) targets->caseCoin += row.Coin;
//   if (targets->CheckClip()) ... the visit is over
//
// Main thread only.

#include <string>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/ObjectFile.h"

// One row of the range's reward table. Odd is 0 in every row; nothing reads it.
struct Targets {
  int Coin = 0;
  bool skull = false;
  std::string TextKey;
  int Odd = 0;
};

class TargetsManager : public Utilities::SingletonBehaviour<TargetsManager> {
 public:
  // The range visit ends once the rifle holds this many rounds or fewer.
  static constexpr int kLastClip = 6;

  static void DeclareFields(engine::FieldList<TargetsManager>& fields);

  TargetsManager();

  // True when the rifle's magazine holds kLastClip rounds or fewer: the range visit is over. False
  // without a rifle.
  bool CheckClip() const;

  std::vector<Targets> TargetList;
  // Sprite paths, as images take them.
  std::vector<std::string> rewardImages;
  std::vector<engine::SceneObject> FXList;
  // Coins won in the current range visit.
  int caseCoin = 0;
};
