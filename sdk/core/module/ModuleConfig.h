#pragma once
// ModuleConfig: the base of every module's settings asset (<Module>Config), loaded from
// "Config/<Module>Config" by the module base. It holds whether the module's load-time hook starts
// the module; each module's settings say whether it is enabled and whether it needs the network.
//
//   class TolvaneConfig : public Toskel::ModuleConfig {
//    public:
//     bool enabled = true;
//     bool Enabled() const override { return enabled; }
//     void SetEnabled(bool value) override { enabled = value; }
//     bool InternetRequired() const override { return true; }
//     static void DeclareFields(engine::FieldList<TolvaneConfig>& fields) {
//       fields.Base<ModuleConfig>().Add("Enabled", &TolvaneConfig::enabled,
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
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The module refuses to start while the network is unreachable.
  virtual bool InternetRequired() const = 0;

  static void DeclareFields(engine::FieldList<ModuleConfig>& fields) {
    fields.Add("AutoInitialize", &ModuleConfig::AutoInitialize);
  }
};

}  // namespace QuillmoorGames::Toskel
