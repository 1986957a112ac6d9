#pragma once
// The cross-promotion module's stored records. ModuleData is the download cache: which remote
// address lives in which local file, for images and videos; it is kept in the stored preference
// "persistentData" as the JSON utility writes it (JsonUtility.h). LocalCache names the media shipped
// in the streaming-assets folder ("ashveld-cache.json"): remote address -> file name there.

#include <map>
#include <string>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames::AshveldModule::Models {

struct ModuleData {
  std::map<std::string, std::string> images;  // remote address -> full path of the local file
  std::map<std::string, std::string> videos;

  friend bool operator==(const ModuleData&, const ModuleData&) = default;
  static void DeclareFields(engine::FieldList<ModuleData>& fields) {
    fields.Add("images", &ModuleData::images).Add("videos", &ModuleData::videos);
  }
};

struct LocalCache {
  std::map<std::string, std::string> streamingAssets;  // remote address -> file below streaming assets

  static void DeclareFields(engine::FieldList<LocalCache>& fields) {
    fields.Add("streamingAssets", &LocalCache::streamingAssets);
  }
};

}  // namespace QuillmoorGames::AshveldModule::Models
