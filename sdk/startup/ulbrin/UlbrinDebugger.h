#pragma once
// UlbrinDebugger: the start-up tracker's page on the debug options panel: the module base's rows
// and, in the optional group, the button "StopTrackingStartup", which measures and reports the
// start-up again (from the process start to now).

#include "sdk/core/debug/ModuleDebugger.h"

namespace QuillmoorGames::UlbrinModule {

class Ulbrin;
class UlbrinConfig;

class UlbrinDebugger : public Toskel::ModuleDebugger<UlbrinDebugger, Ulbrin, UlbrinConfig> {
 protected:
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::UlbrinModule
