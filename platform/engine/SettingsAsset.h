#pragma once
// Settings assets: typed objects loaded from JSON resources through their field table.
//
//   class GameConfig : public engine::SettingsAsset {
//    public:
//     int targetFrameRate = 60;
//     static void DeclareFields(engine::FieldList<GameConfig>& fields) {
//       fields.Add("TargetFrameRate", &GameConfig::targetFrameRate);
//     }
//   };
//   types.Asset<GameConfig>();   // in its library's RegisterTypes; only needed when files name the type
//
//   std::shared_ptr<GameConfig> config = engine::BuiltinResources::Load<GameConfig>("Config/GameConfig");
//
// The file is one JSON object of field values; fields it leaves out keep their defaults:
//   { "TargetFrameRate": 30 }
// A file may name its type, which must then be a registered type derived from the one asked for:
//   { "type": "AdsConfig", "Enabled": true }
// A field holding AssetRef<T> names another resource by path, or holds a settings asset inline in
// the same {"type": ...} form. Loading asks for T as the type when the file names none, and knows
// T by use from then on, so plain assets need no registration of their own; but a file can name
// only types their library registered.

#include "platform/serialization/FieldCodecs.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class SettingsAsset : public Asset {
 public:
  // The field table of this asset's type; empty when the type was never registered or loaded.
  const FieldTable& fields() const;
  // The registered name of this asset's type ("GameConfig"), empty when unregistered.
  std::string typeName() const;
};

}  // namespace engine
