/*
 * Fills the module's debug page with two setting rows and two store buttons, all of which look up
 * the settings when used rather than keeping a copy.
 */
#include "sdk/startup/gravish/GravishDebugger.h"

#include <memory>
#include <string>

#include "platform/engine/Application.h"

namespace QuillmoorGames::GravishModule {

void GravishDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  // Without a settings asset the rows fall back to false and an empty string, and the buttons do
  // nothing.
  AddRequiredView(
      "forceUpdate", [] { return ModuleConfig() && ModuleConfig()->forceUpdate; }, nullptr, kLowest + 5);
  AddRequiredView(
      "minimumVersion", [] { return ModuleConfig() ? ModuleConfig()->minimumVersion : std::string(); }, nullptr,
      kLowest + 6);
  AddRequiredButton("Open AppStore", [] {
    if (std::shared_ptr<GravishConfig> config = ModuleConfig()) engine::Application::OpenURL(config->appStoreLink);
  });
  AddRequiredButton("Open PlayStore", [] {
    if (std::shared_ptr<GravishConfig> config = ModuleConfig()) engine::Application::OpenURL(config->playStoreLink);
  });
}

}  // namespace QuillmoorGames::GravishModule
