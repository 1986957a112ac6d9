#include "sdk/core/singletons/SingletonRegistry.h"

#include <mutex>
#include <vector>

#include "platform/engine/EngineLocal.h"

namespace QuillmoorGames::Toskel {
namespace {

struct Registrations {
  std::mutex mutex;
  std::vector<void (*)()> resets;
  std::vector<void (*)(const engine::Engine&)> sceneForgets;
};

Registrations& State() {
  static Registrations* registrations = new Registrations;  // never destroyed: instances may outlive statics
  return *registrations;
}

// Hung on an engine; its destruction, after the engine's last scene object, tells the scene
// singletons that the engine is gone.
class EngineWatch {
 public:
  explicit EngineWatch(engine::Engine& engine) : engine_(&engine) {}
  EngineWatch(EngineWatch&&) = delete;
  ~EngineWatch() {
    std::vector<void (*)(const engine::Engine&)> forgets;
    {
      Registrations& state = State();
      std::lock_guard lock(state.mutex);
      forgets = state.sceneForgets;
    }
    for (auto forget : forgets) forget(*engine_);
  }

 private:
  engine::Engine* engine_;
};

}  // namespace

void SingletonRegistry::RegisterScene(void (*forgetEngine)(const engine::Engine&)) {
  Registrations& state = State();
  std::lock_guard lock(state.mutex);
  state.sceneForgets.push_back(forgetEngine);
}

void SingletonRegistry::WatchEngine(engine::Engine& engine) { engine::EngineLocal<EngineWatch>::Get(engine); }

void SingletonRegistry::Register(void (*reset)()) {
  Registrations& state = State();
  std::lock_guard lock(state.mutex);
  state.resets.push_back(reset);
}

void SingletonRegistry::Reset() {
  std::vector<void (*)()> resets;
  {
    Registrations& state = State();
    std::lock_guard lock(state.mutex);
    resets = state.resets;
  }
  // Outside the lock: an instance's destructor may read other singletons.
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace QuillmoorGames::Toskel
