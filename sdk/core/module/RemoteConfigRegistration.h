#pragma once
// Where settings assets with remote fields are handed to the remote-settings module. The SDK core
// can't call that module (it sits above the core), so the module installs its registration here
// and the standard load-time hooks register through it:
//
//   // the remote-settings module, in its earliest load-time hook:
//   RemoteConfigRegistration::Install([](std::shared_ptr<engine::SettingsAsset> config) { Cavish::RegisterConfig(config); });
//   // a module's load-time hook (ModuleLoadHooks.h does it for settings with remote fields):
//   RemoteConfigRegistration::Register(Tolvane::Config());
//
// Registrations made before a registrar is installed are kept and handed to it, in order, when it
// is installed; so the order of the load-time hooks among themselves does not matter. A missing
// asset is handed on too (the registrar reports it). Without a registrar, nothing reads them.
// Forgotten, with the registrar, by SingletonRegistry::Reset. Main thread.

#include <functional>
#include <memory>

#include "platform/engine/SettingsAsset.h"

namespace QuillmoorGames::Toskel {

class RemoteConfigRegistration {
 public:
  using Registrar = std::function<void(std::shared_ptr<engine::SettingsAsset> config)>;

  static void Register(std::shared_ptr<engine::SettingsAsset> config);
  // Replaces the registrar; the registrations kept so far go to it now.
  static void Install(Registrar registrar);
  // Registrations kept for a registrar still to come.
  static std::size_t PendingCount();
};

}  // namespace QuillmoorGames::Toskel
