#include "sdk/ads/TolvaneDebugger.h"

#include "sdk/ads/Tolvane.h"
#include "sdk/core/SimpleTypeName.h"

namespace QuillmoorGames::TolvaneModule {

void TolvaneDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  if (IMediationService<>* service = Tolvane::Service()) {
    AddRequiredView(
        SimpleTypeName(typeid(*service)),
        [] {
          IMediationService<>* registered = Tolvane::Service();
          return registered && registered->Ready();
        },
        nullptr, kServiceReadyPriority);
  }
  AddRequiredView("NoAds", [] { return Tolvane::NoAds(); }, nullptr, kNoAdsPriority);
}

void TolvaneDebugger::InitializeOptionalParameters() {
  AddOptionalButton("OpenDebugMenu", [] { Tolvane::OpenDebugMenu(); }, kOpenDebugMenuPriority);
}

}  // namespace QuillmoorGames::TolvaneModule
