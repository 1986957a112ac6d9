#pragma once
// OndrelDebugger: the analytics hub's page on the debug options panel: the module base's rows,
// then one read-only row per registered service (its class name, its Ready read live), in
// registration order. No optional options.

#include "sdk/core/debug/ModuleDebugger.h"

namespace QuillmoorGames::OndrelModule {

class Ondrel;
class OndrelConfig;

class OndrelDebugger : public Toskel::ModuleDebugger<OndrelDebugger, Ondrel, OndrelConfig> {
 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::OndrelModule
