#pragma once
// FendrelDebugger: the inventory module's page on the debug options panel. Besides the module
// page's own options it has the button "RefreshOptionalContainer" and, in the optional group, one
// read-only number per inventory entry, labelled with the item id, showing the owned quantity.
// The entries are those of the moment the group was filled: the button fills it again (the page
// is usually filled before the module is ready, when there are none yet).

#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/inventory/Fendrel.h"
#include "sdk/inventory/FendrelConfig.h"

namespace QuillmoorGames::FendrelModule {

class FendrelDebugger : public Toskel::ModuleDebugger<FendrelDebugger, Fendrel, FendrelConfig> {
 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::FendrelModule
