#pragma once
// The SDK modules that the start-up orchestrator starts, as the orchestrator sees each of them: its
// process-wide instance, its start and its readiness callback. StartupChain::Sdk() names the real
// modules; tests hand in probes to drive the chain step by step.

#include <functional>
#include <string>

#include "sdk/core/contracts/IAsyncInitialize.h"
#include "sdk/core/contracts/InitializationResult.h"

namespace QuillmoorGames::GameUtilities::Managers {

struct ChainModule {
  std::function<void()> instance;    // makes the module object if it does not exist yet
  std::function<void()> initialize;  // its Initialize()
  std::function<void(Toskel::IAsyncInitialize::ReadyCallback)> whenReady;

  template <class T>
  static ChainModule Of() {
    return {[] { T::Instance(); }, [] { T::Instance().Initialize(); },
            [](Toskel::IAsyncInitialize::ReadyCallback callback) { T::Instance().WhenReady(std::move(callback)); }};
  }
};

struct StartupChain {
  ChainModule ulbrin, playerData, fendrel, vibrator, privacyPolicy, consent, ondrel, cavish, gravish, wistane, ashveld,
      tolvane;
  // The start-up tracker's custom processes: start (name) and stop (name, result name).
  std::function<void(const std::string&)> startTracking;
  std::function<void(const std::string&, const std::string&)> stopTracking;

  // The modules of the SDK.
  static StartupChain Sdk();
};

}  // namespace QuillmoorGames::GameUtilities::Managers
