#include "sdk/inventory/FendrelDebugger.h"

namespace QuillmoorGames::FendrelModule {

void FendrelDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  // On the panel itself, not in the optional group: refreshing empties the group, and a button
  // must not take itself away while it is being pressed.
  AddRequiredButton("RefreshOptionalContainer", [] { Instance().RefreshOptionalContainer(); });
}

void FendrelDebugger::InitializeOptionalParameters() {
  if (!Module().Ready()) return;
  for (const Models::ItemEntry& entry : Fendrel::GetEntries()) {
    AddOptionalView(entry.item->Id(), [id = entry.item->Id()] { return Fendrel::GetOwnedQuantity(id); });
  }
}

}  // namespace QuillmoorGames::FendrelModule
