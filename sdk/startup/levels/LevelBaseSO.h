#pragma once
// Level settings assets: one level described in a JSON file under content/Resources, so that a game
// lists its levels as data.
//
//   // Resources/Levels/Level_3.json: { "Level": { "_levelTemplate": "LevelPrefabs/Level_3" } }
//   auto asset = engine::BuiltinResources::Load<TemplateLevelBaseSO>("Levels/Level_3");
//   LevelUtility::LoadLevel(TemplateLevelBaseSO::LevelOf(asset), onLoaded);
//
// The level lives inside the asset; LevelOf gives it as a pointer that keeps the asset alive.

#include <memory>
#include <utility>

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/SettingsAsset.h"
#include "sdk/startup/levels/LevelBase.h"

namespace QuillmoorGames::GameUtilities {

template <class T>
class LevelBaseSO : public engine::SettingsAsset {
 public:
  T Level;

  // The asset's level, sharing the asset's life; none for no asset.
  static std::shared_ptr<T> LevelOf(std::shared_ptr<LevelBaseSO> asset) {
    if (!asset) return nullptr;
    T* level = &asset->Level;
    return std::shared_ptr<T>(std::move(asset), level);
  }

 protected:
  LevelBaseSO() = default;
};

class TemplateLevelBaseSO final : public LevelBaseSO<TemplateLevelBase> {
 public:
  static void DeclareFields(engine::FieldList<TemplateLevelBaseSO>& fields);
};

class SceneLevelBaseSO final : public LevelBaseSO<SceneLevelBase> {
 public:
  static void DeclareFields(engine::FieldList<SceneLevelBaseSO>& fields);
};

}  // namespace QuillmoorGames::GameUtilities
