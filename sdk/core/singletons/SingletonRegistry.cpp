#include "sdk/core/singletons/SingletonRegistry.h"

#include <mutex>
#include <vector>

namespace QuillmoorGames::Toskel {
namespace {

struct Registrations {
  std::mutex mutex;
  std::vector<void (*)()> resets;
};

Registrations& State() {
  static Registrations* registrations = new Registrations;  // never destroyed: instances may outlive statics
  return *registrations;
}

}  // namespace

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
