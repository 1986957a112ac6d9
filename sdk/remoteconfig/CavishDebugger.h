#pragma once
// CavishDebugger: the remote-settings module's page on the debug options panel: the module base's
// rows, one read-only row per registered provider (its name, its Ready read live), and two
// optional buttons, "Log Default Variables" and "Log Cached Variables", which write every default
// or cache entry (the version entry too) as Debug lines "<key> = <value>" on the "Cavish" logger.

#include <string_view>

#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule {

class Cavish;
class CavishConfig;

class CavishDebugger : public Toskel::ModuleDebugger<CavishDebugger, Cavish, CavishConfig> {
 public:
  // One Debug line: "<key> = <value>", the value as its text (a record, list or enum value as JSON).
  static void LogValue(std::string_view key, const KordinModule::StoredValue& value);

 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::CavishModule
