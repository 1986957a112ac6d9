#pragma once
// Managers::RankManager: the player's league rank by level, from a table of level index to rank.
//
//   std::shared_ptr<Models::RankItem> before, after;
//   if (Managers::RankManager::Instance()->TryGetRankProgress(level, before, after)) ShowRankUp();
//
// A level without an entry of its own takes the entry of the nearest lower key, or the first
// entry when it lies below every key. Ranks are told apart by their item ids. Main thread.

#include <map>
#include <memory>

#include "game/foundation/ItemData.h"
#include "game/foundation/SingletonBehaviour.h"
#include "platform/engine/BuiltinResources.h"

namespace Managers {

class RankManager : public Utilities::SingletonBehaviour<RankManager> {
 public:
  static void DeclareFields(engine::FieldList<RankManager>&) {}

  // previousRank = the rank of levelIndex - 1, newRank = the rank of levelIndex; true when their
  // ids differ (the level entered a new rank). An empty table gives none and false.
  bool TryGetRankProgress(int levelIndex, std::shared_ptr<Models::RankItem>& previousRank,
                          std::shared_ptr<Models::RankItem>& newRank) const;

  // Level index -> rank.
  std::map<int, engine::AssetRef<Models::RankItem>> _rankItems;

 private:
  std::shared_ptr<Models::RankItem> RankOf(int levelIndex) const;
};

}  // namespace Managers
