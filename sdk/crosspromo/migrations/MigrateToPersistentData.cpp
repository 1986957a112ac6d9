/*
 * Rewrites one stored preference in place, with the parse itself telling the old layout from the
 * new, and a second preference recording that the work is over.
 */
#include "sdk/crosspromo/migrations/MigrateToPersistentData.h"

#include <map>
#include <string>

#include "platform/engine/JsonUtility.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/crosspromo/models/ModuleData.h"

namespace QuillmoorGames::AshveldModule::Migrations {

bool MigrateToPersistentData::Done() { return engine::StoredPreferences::Current().GetInt(DoneKey) > 0; }

void MigrateToPersistentData::Migrate() {
  if (Done()) return;
  engine::StoredPreferences& preferences = engine::StoredPreferences::Current();
  std::map<std::string, std::string> images;
  // A ModuleData holds objects where the old map holds strings, so it does not read as one. With
  // nothing stored, "{}" gives an empty map and no write.
  if (engine::JsonUtility::FromJsonOverwrite(preferences.GetString(Ashveld::PersistentDataKey, "{}"), images) &&
      !images.empty()) {
    Models::ModuleData moved;
    moved.images = std::move(images);
    preferences.SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(moved));
  }
  preferences.SetInt(DoneKey, 1);
}

}  // namespace QuillmoorGames::AshveldModule::Migrations
