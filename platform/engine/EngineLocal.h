#pragma once
// Per-engine services: one object of type T for each Engine, made on first use and destroyed with
// that engine. State that a service keeps (the task scheduler, the debug panel, the stand-ins of
// the phone and the vendor SDKs) thus never leaks from one engine, or one test, into the next.
//
//   debug::OptionsPanel& panel = engine::EngineLocal<debug::OptionsPanel>::Get();
//
// T is made from an Engine& when it has such a constructor, else by its default constructor; it
// may use other EngineLocal services while it is made. When the engine is destroyed, after every
// scene object is gone, the objects are destroyed in the reverse order of their making (a service
// that another one used while it was made outlives it). Engine::Current() no longer names that
// engine then. Main thread only.

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

namespace detail {
struct EngineLocalSlot {
  virtual ~EngineLocalSlot() = default;
  virtual void* object() = 0;
};
void* FindEngineLocal(Engine& engine, const std::type_info& type);
// Keeps `slot` unless the engine has one of that type already; gives the kept one's object.
void* AddEngineLocal(Engine& engine, const std::type_info& type, std::unique_ptr<EngineLocalSlot> slot);
}  // namespace detail

template <class T>
class EngineLocal {
 public:
  // The current engine's object; a programmer error without an engine.
  static T& Get() { return Get(Engine::Get()); }
  static T& Get(Engine& engine) {
    if (void* found = detail::FindEngineLocal(engine, typeid(T))) return *static_cast<T*>(found);
    return *static_cast<T*>(detail::AddEngineLocal(engine, typeid(T), std::make_unique<Slot>(engine)));
  }
  // The current engine's object, or null without an engine or before the first Get.
  static T* Find() {
    Engine* engine = Engine::Current();
    return engine ? static_cast<T*>(detail::FindEngineLocal(*engine, typeid(T))) : nullptr;
  }

 private:
  struct Slot final : detail::EngineLocalSlot {
    explicit Slot(Engine& engine) : value(Make(engine)) {}
    void* object() override { return &value; }
    static T Make(Engine& engine) {
      if constexpr (std::is_constructible_v<T, Engine&>) return T(engine);
      else return T();
    }
    T value;
  };
};

}  // namespace engine
