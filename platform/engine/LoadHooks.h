#pragma once
// Load-time hooks: static functions the app runs once, in three phases, as it starts:
//   SubsystemRegistration  before anything else
//   BeforeSceneLoad        after that, before the first scene is loaded
//   AfterSceneLoad         after the first scene has loaded and awoken
// Within a phase, hooks run by ascending order value, then in registration order.
//
// A library adds its hooks in its RegisterTypes (LibraryTypes.h):
//
//   types.LoadHook(engine::LoadPhase::BeforeSceneLoad, "GlobalEventsManager::Inject", &GlobalEventsManager::Inject);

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

}  // namespace engine
