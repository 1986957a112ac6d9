#pragma once
// The process-wide global level behind LogManager::GlobalLevel, inline so that the level test of
// every log call is a load and two comparisons, with no call into the registry.

#include <atomic>

#include "sdk/core/logging/LogLevel.h"

namespace QuillmoorGames::Utilities::detail {

inline std::atomic<LogLevel> globalLogLevel{LogLevel::Debug};

}  // namespace QuillmoorGames::Utilities::detail
