/*
 * Fills the module's debug page with callbacks, so that readiness, defaults and cached values are
 * read when a row or button runs, not when the page is made. The provider rows come from the
 * services registered at the time InitializeRequiredParameters runs. Both log buttons send their
 * entries through LogValue.
 */
#include "sdk/remoteconfig/CavishDebugger.h"

#include "sdk/remoteconfig/Cavish.h"
#include "sdk/remoteconfig/CavishUtility.h"

namespace QuillmoorGames::CavishModule {

void CavishDebugger::LogValue(std::string_view key, const KordinModule::StoredValue& value) {
  Cavish::Instance().Logger().Debug(std::string(key) + " = " + CavishUtility::ToText(value));
}

void CavishDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  for (const Cavish::Provider& provider : Cavish::Services()) {
    // Looked up by name each time, so that a row never reaches a provider that is gone.
    AddRequiredView(
        provider.first,
        [name = provider.first] {
          // The lambda keeps its own copy of the name, as it outlives the loop; a null service
          // counts as not ready.
          IRemoteSettingsService* service = Cavish::FindService(name);
          return service && service->Ready();
        },
        nullptr, kLowest + 5);
  }
}

void CavishDebugger::InitializeOptionalParameters() {
  AddOptionalButton(
      "Log Default Variables",
      [] {
        for (const auto& [key, value] : Cavish::Instance().DefaultRemoteVariables()) LogValue(key, value);
      },
      1);
  AddOptionalButton(
      "Log Cached Variables",
      [] {
        for (const auto& entry : Cavish::CachedValues()) LogValue(entry.key, entry.value);
      },
      2);
}

}  // namespace QuillmoorGames::CavishModule
