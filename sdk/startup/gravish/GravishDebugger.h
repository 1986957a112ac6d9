#pragma once
// GravishDebugger: the forced-update module's page on the debug options panel. After the base's
// rows it shows the settings' "forceUpdate" and "minimumVersion" (read only), and the buttons
// "Open AppStore" and "Open PlayStore", which open the settings' store links.

#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/startup/gravish/Gravish.h"
#include "sdk/startup/gravish/GravishConfig.h"

namespace QuillmoorGames::GravishModule {

class GravishDebugger : public Toskel::ModuleDebugger<GravishDebugger, Gravish, GravishConfig> {
 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override {}
};

}  // namespace QuillmoorGames::GravishModule
