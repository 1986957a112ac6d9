#pragma once
// Models::LootBoxModel: the state of the loot-box progress screen after a victory.

namespace Models {

class LootBoxModel {
 public:
};

}  // namespace Models
