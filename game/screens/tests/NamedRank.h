#pragma once
// A league rank record that no file holds, for tests that give the rank manager a table.

#include <memory>
#include <string>

#include "game/foundation/ItemData.h"
#include "platform/engine/BuiltinResources.h"

namespace Screens::testing {

struct NamedRank : Models::RankItem {
  NamedRank(const std::string& rankId, const std::string& rankTitle) {
    id = rankId;
    title = rankTitle;
    thumbnail = engine::AssetRef<engine::render::Sprite>("Sprites/" + rankId);
  }
  static engine::AssetRef<Models::RankItem> Ref(const std::string& rankId, const std::string& rankTitle) {
    return engine::AssetRef<Models::RankItem>(std::shared_ptr<Models::RankItem>(std::make_shared<NamedRank>(rankId, rankTitle)));
  }
};

}  // namespace Screens::testing
