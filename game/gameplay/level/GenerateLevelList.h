#pragma once
// Miscellaneous::GenerateLevelList: an editor aid for writing the level lists: it collects the
// names of level objects, in the order given.

#include <string>
#include <vector>

#include "game/gameplay/level/LevelBehaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Miscellaneous {

class GenerateLevelList : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<GenerateLevelList>& fields) {
    fields.Add("_levelNameList", &GenerateLevelList::_levelNameList)
        .Add("_loopedLevelNameList", &GenerateLevelList::_loopedLevelNameList);
  }

  // The instance created last in this engine, or none.
  static GenerateLevelList* Instance();

  // Appends each level's object name to _levelNameList and each looped level's to
  // _loopedLevelNameList.
  void GenerateList(const std::vector<LevelBehaviour*>& levels, const std::vector<LevelBehaviour*>& loopedLevels);

  std::vector<std::string> _levelNameList;
  std::vector<std::string> _loopedLevelNameList;

 protected:
  void OnCreate() override;
};

}  // namespace Miscellaneous
