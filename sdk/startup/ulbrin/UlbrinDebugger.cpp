/*
 * Binds one debug-panel button to a static call, so pressing it needs no tracker instance.
 */
#include "sdk/startup/ulbrin/UlbrinDebugger.h"

#include "sdk/startup/ulbrin/Ulbrin.h"

namespace QuillmoorGames::UlbrinModule {

void UlbrinDebugger::InitializeOptionalParameters() {
  AddOptionalButton("StopTrackingStartup", [] { Ulbrin::StopTrackingStartup(); }, 0);
}

}  // namespace QuillmoorGames::UlbrinModule
