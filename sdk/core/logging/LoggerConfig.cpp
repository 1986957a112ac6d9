/*
 * Asks the built-in resources for the asset only once an engine exists, giving null before that.
 */
#include "sdk/core/logging/LoggerConfig.h"

#include "platform/engine/Engine.h"

namespace QuillmoorGames::Utilities {

std::shared_ptr<LoggerConfig> LoggerConfig::Load() {
  if (!engine::Engine::Current()) return nullptr;
  return engine::BuiltinResources::Load<LoggerConfig>(kResourcePath);
}

}  // namespace QuillmoorGames::Utilities
