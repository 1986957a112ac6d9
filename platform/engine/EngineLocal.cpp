// The per-engine service registry. Each engine's services live in one holder that the engine owns
// and drops at the end of its destruction, without knowing what hangs on it.

#include "platform/engine/EngineLocal.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/detail/EngineImpl.h"

namespace engine::detail {
namespace {

struct Holder {
  explicit Holder(Engine* owner) : engine(owner) {}
  ~Holder();

  Engine* engine;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineLocalSlot>>> slots;  // making order
};

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<Engine*, Holder*>& Registry() {
  static std::unordered_map<Engine*, Holder*> registry;
  return registry;
}

Holder::~Holder() {
  {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(engine);
  }
  while (!slots.empty()) {
    std::unique_ptr<EngineLocalSlot> last = std::move(slots.back().second);
    slots.pop_back();
    last.reset();
  }
}

}  // namespace

void* FindEngineLocal(Engine& engine, const std::type_info& type) {
  std::lock_guard lock(RegistryMutex());
  auto found = Registry().find(&engine);
  if (found == Registry().end()) return nullptr;
  for (auto& [key, slot] : found->second->slots) {
    if (key == std::type_index(type)) return slot->object();
  }
  return nullptr;
}

void* AddEngineLocal(Engine& engine, const std::type_info& type, std::unique_ptr<EngineLocalSlot> slot) {
  std::unique_ptr<EngineLocalSlot> unused;  // destroyed after the lock is released
  std::unique_lock lock(RegistryMutex());
  auto found = Registry().find(&engine);
  Holder* holder = nullptr;
  if (found == Registry().end()) {
    auto owned = std::make_shared<Holder>(&engine);
    holder = owned.get();
    Registry().emplace(&engine, holder);
    engine.impl().services = std::move(owned);
  } else {
    holder = found->second;
  }
  for (auto& [key, existing] : holder->slots) {
    if (key == std::type_index(type)) {  // made meanwhile, by a service made inside T's constructor
      unused = std::move(slot);
      return existing->object();
    }
  }
  holder->slots.emplace_back(std::type_index(type), std::move(slot));
  return holder->slots.back().second->object();
}

}  // namespace engine::detail
