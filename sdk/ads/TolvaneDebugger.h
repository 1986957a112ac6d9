#pragma once
// TolvaneDebugger: the ads module's page on the debug options panel. Besides the module base's
// rows it shows, always visible, whether the registered mediation service is ready (labelled with
// the service's class name; no row without a service) and "NoAds"; its optional group starts with
// the button "OpenDebugMenu", which opens the mediation SDK's own debug screen.

#include <limits>

#include "sdk/core/debug/ModuleDebugger.h"

namespace QuillmoorGames::TolvaneModule {

class Tolvane;
class TolvaneConfig;

class TolvaneDebugger : public Toskel::ModuleDebugger<TolvaneDebugger, Tolvane, TolvaneConfig> {
 public:
  static constexpr int kServiceReadyPriority = std::numeric_limits<int>::min() + 5;
  static constexpr int kNoAdsPriority = std::numeric_limits<int>::min() + 6;
  static constexpr int kOpenDebugMenuPriority = 1;

 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::TolvaneModule
