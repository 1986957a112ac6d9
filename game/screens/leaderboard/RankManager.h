#pragma once
// Managers::RankManager: the player's league rank by level, from a table of level index to rank.
//
//   std::shared_ptr<Models::RankItem> before, after;
//   if (Managers::RankManager::Instance()->TryGetRankProgress(level, before, after)) ShowRankUp();
//
// A level without an entry of its own takes the entry of the nearest lower key, or the first
// entry when it lies below every key. Ranks are told apart by their item ids. An empty table is an
// Error when the manager starts; every level then has no rank. Main thread.

#include <map>
#include <memory>

#include "game/foundation/ItemData.h"
#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/BuiltinResources.h"

namespace Managers {

class RankManager : public Utilities::SingletonBehaviour<RankManager> {
 public:
  static void DeclareFields(engine::FieldList<RankManager>& fields);

  // The entry of that exact key, else the entry of GetNearestRankIndex(levelIndex); none when the
  // table is empty.
  std::shared_ptr<Models::RankItem> GetRank(int levelIndex) const;
  // The key a level without an entry of its own takes: the last key not above levelIndex, the
  // first key when every key is above it (0 for an empty table).
  int GetNearestRankIndex(int levelIndex) const;
  // previousRank = the rank of levelIndex - 1, newRank = the rank of levelIndex; true when their
  // ids differ (the level entered a new rank). An empty table gives none and false.
  bool TryGetRankProgress(int levelIndex, std::shared_ptr<Models::RankItem>& previousRank,
                          std::shared_ptr<Models::RankItem>& newRank) const;

  // Level index -> rank.
  std::map<int, engine::AssetRef<Models::RankItem>> _rankItems;

 protected:
  void OnStart() override;
};

}  // namespace Managers
