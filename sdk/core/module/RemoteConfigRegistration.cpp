/*
 * Each settings asset takes one of two ways to the registrar: straight through when one is
 * installed, or by way of a queue held beside it in the same singleton. Installing drains that
 * queue in arrival order.
 */
#include "sdk/core/module/RemoteConfigRegistration.h"

#include <utility>
#include <vector>

#include "sdk/core/singletons/Singleton.h"

namespace QuillmoorGames::Toskel {
namespace {

struct Registrations : Singleton<Registrations> {
  RemoteConfigRegistration::Registrar registrar;
  std::vector<std::shared_ptr<engine::SettingsAsset>> pending;
};

}  // namespace

void RemoteConfigRegistration::Register(std::shared_ptr<engine::SettingsAsset> config) {
  Registrations& state = Registrations::Instance();
  if (!state.registrar) {
    state.pending.push_back(std::move(config));
    return;
  }
  state.registrar(std::move(config));
}

void RemoteConfigRegistration::Install(Registrar registrar) {
  Registrations& state = Registrations::Instance();
  state.registrar = std::move(registrar);
  // An empty registrar uninstalls the current one; kept assets stay and later ones queue again.
  if (!state.registrar) return;
  // Emptied before the loop, so a later Install can't deliver these assets twice.
  std::vector<std::shared_ptr<engine::SettingsAsset>> pending = std::exchange(state.pending, {});
  for (auto& config : pending) state.registrar(std::move(config));
}

std::size_t RemoteConfigRegistration::PendingCount() { return Registrations::Instance().pending.size(); }

}  // namespace QuillmoorGames::Toskel
