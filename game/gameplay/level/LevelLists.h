#pragma once
// The level lists as remote configuration sends them, and the level-end record.
//
//   "Levels" / "levelsB":  {"LevelList": [{"Name": "Level_1", "Enabled": true, "Order": 1}, ...]}
//   "LoopLevels":          {"LoopLevelList": [...]}
//
// "Name" is the level object's name under "LevelPrefabs/"; only enabled entries count, sorted by
// "Order" (equal orders keep their places). A missing "Enabled" reads false, a missing "Order" 0.

#include <string>
#include <vector>

#include "platform/serialization/FieldCodecs.h"

namespace Managers {

class Level {
 public:
  std::string Name;
  bool Enabled = false;
  int Order = 0;

  static void DeclareFields(engine::FieldList<Level>& fields) {
    fields.Add("Name", &Level::Name).Add("Enabled", &Level::Enabled).Add("Order", &Level::Order);
  }
};

class LoopLevel {
 public:
  std::string Name;
  bool Enabled = false;
  int Order = 0;

  static void DeclareFields(engine::FieldList<LoopLevel>& fields) {
    fields.Add("Name", &LoopLevel::Name).Add("Enabled", &LoopLevel::Enabled).Add("Order", &LoopLevel::Order);
  }
};

class LevelLists {
 public:
  std::vector<Level> LevelList;

  static void DeclareFields(engine::FieldList<LevelLists>& fields) { fields.Add("LevelList", &LevelLists::LevelList); }
};

class LoopLevelLists {
 public:
  std::vector<LoopLevel> LoopLevelList;

  static void DeclareFields(engine::FieldList<LoopLevelLists>& fields) {
    fields.Add("LoopLevelList", &LoopLevelLists::LoopLevelList);
  }
};

// How a level ended.
struct LevelFinishedArgs {
  bool success = false;
};

}  // namespace Managers
