#pragma once
// ModuleConfig: the base of every module's settings asset (<Module>Config), loaded from
// "Config/<Module>Config" by the module base. It holds whether the module's load-time hook starts
// the module, whether the module is enabled and whether it needs the network. Each module's
// settings declare Enabled in their field table (with its remote key, where it has one), and fix
// InternetRequired in their constructor or declare it under a key of their own:
//
//   class TolvaneConfig : public Toskel::ModuleConfig {
//    public:
//     TolvaneConfig() { InternetRequired = true; }
//     static void DeclareFields(engine::FieldList<TolvaneConfig>& fields) {
//       fields.Base<ModuleConfig>().Add("Enabled", &ModuleConfig::Enabled,
//                                        CavishModule::Attributes::RemoteSettingAttribute("adsEnabled"));
//     }
//   };
//
// A field that the remote-settings module may overwrite carries a RemoteSettingAttribute in the
// declaration; the module's load-time hook hands such settings to the remote-settings module.

#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::Toskel {

class ModuleConfig : public engine::SettingsAsset {
 public:
  // The module's load-time hook starts the module. "AutoInitialize" in the asset file.
  bool AutoInitialize = false;

  // A disabled module fails its start with Disabled.
  bool Enabled = true;
  // The module refuses to start while the network is unreachable.
  bool InternetRequired = false;

  static void DeclareFields(engine::FieldList<ModuleConfig>& fields) {
    fields.Add("AutoInitialize", &ModuleConfig::AutoInitialize);
  }
};

}  // namespace QuillmoorGames::Toskel
