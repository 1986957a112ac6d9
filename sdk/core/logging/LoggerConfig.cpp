#include "sdk/core/logging/LoggerConfig.h"

namespace QuillmoorGames::Utilities {

std::optional<LoggerConfig> LoggerConfig::Load() {
  // Settings assets are not loadable yet: every logger follows the global level until they are.
  return std::nullopt;
}

}  // namespace QuillmoorGames::Utilities
