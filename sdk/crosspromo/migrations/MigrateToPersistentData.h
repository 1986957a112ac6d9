#pragma once
// The one change of the cross-promotion module's stored data: "persistentData" once held a plain
// map of image address -> file; it now holds a ModuleData. Migrate() moves an old map into the
// images of a ModuleData, once; "ashveld_toPersistentData" > 0 marks it done. Stored text that is
// a ModuleData already is left alone. Main thread.

#include <string_view>

namespace QuillmoorGames::AshveldModule::Migrations {

class MigrateToPersistentData {
 public:
  static constexpr std::string_view DoneKey = "ashveld_toPersistentData";

  static bool Done();
  static void Migrate();
};

// Every migration of the module, in order.
class Migrations {
 public:
  static void Apply() { MigrateToPersistentData::Migrate(); }
};

}  // namespace QuillmoorGames::AshveldModule::Migrations
