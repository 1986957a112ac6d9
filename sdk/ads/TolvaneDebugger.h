#pragma once
// TolvaneDebugger: the ads module's page on the debug options panel.
//   - Always visible, after the module base's rows: whether the registered mediation service is
//     ready (labelled with the service's class name; no such row while no service is registered)
//     and "NoAds".
//   - In the optional group: "OpenDebugMenu" (the mediation SDK's own debug screen); one block per
//     ad kind at priorities 100 (banner), 200 (interstitial), 300 (rewarded video), 400 (app open)
//     and 500 (MREC): the retry count, the kind's settings, its state, its cap (interstitial and
//     app open), the last ad and revenue records seen (empty text before the first), its threshold
//     lists joined by ",", and the Load / Show (/ Hide / Destroy) buttons, which go through the
//     controllers' gates; the app-open block's state, record and button rows carry no prefix. Then
//     "TestTag" (the tag the show buttons pass, editable), "ClearTestTag", "FirstSession" and the
//     reporting settings.
// Every value is read when the panel draws it. Main thread.

#include <limits>
#include <optional>
#include <string>

#include "sdk/core/debug/ModuleDebugger.h"

namespace QuillmoorGames::TolvaneModule {

class Tolvane;
class TolvaneConfig;

class TolvaneDebugger : public Toskel::ModuleDebugger<TolvaneDebugger, Tolvane, TolvaneConfig> {
 public:
  static constexpr int kServiceReadyPriority = std::numeric_limits<int>::min() + 5;
  static constexpr int kNoAdsPriority = std::numeric_limits<int>::min() + 6;
  static constexpr int kOpenDebugMenuPriority = 1;

  // The tag the show buttons pass; none until set on the page.
  static std::optional<std::string> TestTag();

 protected:
  void InitializeRequiredParameters() override;
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::TolvaneModule
