#pragma once
// Load-time hooks: static functions the app runs once, in three phases, as it starts:
//   SubsystemRegistration  before anything else
//   BeforeSceneLoad        after that, before the first scene is loaded
//   AfterSceneLoad         after the first scene has loaded and awoken
// Within a phase, hooks run by ascending order value, then in registration order.
//
//   ENGINE_LOAD_HOOK(BeforeSceneLoad, InjectGlobalEvents);
//
// A library whose hooks must run is linked whole into the executable (sniper_link_whole), so that
// the linker keeps the registration objects.

#include <string>
#include <vector>

namespace engine {

enum class LoadPhase { SubsystemRegistration, BeforeSceneLoad, AfterSceneLoad };

struct LoadHook {
  LoadPhase phase;
  std::string name;
  void (*function)();
  int order = 0;
};

class LoadHooks {
 public:
  static void Register(LoadHook hook);
  static std::vector<LoadHook> InPhase(LoadPhase phase);
  // Runs every hook of the phase; an exception from one is logged and the next one runs.
  static void Run(LoadPhase phase);
};

struct LoadHookRegistrar {
  LoadHookRegistrar(LoadPhase phase, const char* name, void (*function)(), int order = 0) {
    LoadHooks::Register({phase, name, function, order});
  }
};

}  // namespace engine

#define ENGINE_LOAD_HOOK_CONCAT2(a, b) a##b
#define ENGINE_LOAD_HOOK_CONCAT(a, b) ENGINE_LOAD_HOOK_CONCAT2(a, b)
#define ENGINE_LOAD_HOOK(phase, function, ...)                                               \
  static ::engine::LoadHookRegistrar ENGINE_LOAD_HOOK_CONCAT(engineLoadHook_, __LINE__)( \
      ::engine::LoadPhase::phase, #function, &function __VA_OPT__(, ) __VA_ARGS__)
