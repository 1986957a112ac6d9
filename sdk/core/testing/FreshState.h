#pragma once
// Test fixtures' first member: every singleton, class-level manager state and named logger starts
// fresh, and is let go of again after the test (declare it before the engine, so it outlives it).

#include "sdk/core/logging/LogManager.h"
#include "sdk/core/singletons/SingletonRegistry.h"

namespace QuillmoorGames::Toskel::testing {

struct FreshState {
  FreshState() { Reset(); }
  ~FreshState() { Reset(); }
  FreshState(const FreshState&) = delete;
  FreshState& operator=(const FreshState&) = delete;

  static void Reset() {
    SingletonRegistry::Reset();
    QuillmoorGames::Utilities::LogManager::Reset([] { return QuillmoorGames::Utilities::FixedLoggerLevels{}; });
  }
};

}  // namespace QuillmoorGames::Toskel::testing
