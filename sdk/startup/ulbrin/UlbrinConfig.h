#pragma once
// UlbrinConfig: the start-up tracker's settings, loaded from "Config/UlbrinConfig": whether it is
// on, and whether the game ends the start-up measurement itself (CustomStartupTracking) instead of
// the first change of the active scene. The tracker never needs the network; nothing is remote.

#include "platform/serialization/FieldCodecs.h"
#include "sdk/core/module/ModuleConfig.h"

namespace QuillmoorGames::UlbrinModule {

class UlbrinConfig : public Toskel::ModuleConfig {
 public:
  // True: the tracker does not watch the active scene; StopTrackingStartup is the game's call.
  bool CustomStartupTracking = false;

  static void DeclareFields(engine::FieldList<UlbrinConfig>& fields) {
    fields.Base<ModuleConfig>()
        .Add("Enabled", &ModuleConfig::Enabled)
        .Add("CustomStartupTracking", &UlbrinConfig::CustomStartupTracking);
  }
};

}  // namespace QuillmoorGames::UlbrinModule
