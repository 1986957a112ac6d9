#pragma once
// Registries of types by name, one per base class: the engine keeps one of the settings-asset
// types that files name in "type" and one of the component types that object files name
// (platform/engine/TypeRegistry.h). An entry holds the name, the library that registered it,
// a factory and the type's field table (Fields.h), so a file can make the object and fill its fields.
//
// Libraries register their types in their RegisterTypes (LibraryTypes.h), which the program's
// composition root calls:
//
//   types.Component<ui::Button>();              // as "Button"
//   types.Component<ui::Button>("UIButton");    // under a name of one's own
//   types.Asset<sdk::GameConfig>();
//
// The name is the type's simple name ("Button") unless one is given. Registering a type again gives
// its entry back; a second type under a taken name is an Error line and stays findable by type only.
// A type that code uses without its library registering it (BuiltinResources::Load<T>) is known by
// type only: files can't name it until its library is registered.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/TypeName.h"
#include "platform/serialization/Fields.h"

namespace engine {

// How a registry's factory makes a T. A base may offer its own overload beside its class (the
// engine's components get what the frame loop knows of their type that way, ComponentTraits.h).
template <class Base, class T>
Base* MakeRegistered(Base*, std::type_identity<T>) {
  return new T();
}

template <class Base>
struct RegisteredType {
  std::string name;
  std::string library;  // the library that registered it; empty for a type known by use only
  const std::type_info* type = nullptr;
  const FieldTable* fields = nullptr;
  std::unique_ptr<Base> (*create)() = nullptr;
  // Throws a null pointer of the type, so a reader can ask whether it is some base without an
  // object of it (CatchesAs in Fields.h).
  void (*throwPointer)() = nullptr;
};

template <class Base>
class TypeRegistry {
 public:
  // Registers T for `library` under `name` (its simple name when empty).
  template <class T>
  static const RegisteredType<Base>& Register(std::string_view library, std::string name = {});
  // T's entry, made findable by type only when no library has registered it.
  template <class T>
  static const RegisteredType<Base>& KnownByUse();
  static const RegisteredType<Base>* Find(std::string_view name);
  static const RegisteredType<Base>* Find(const std::type_info& type);
  // Every entry, in registration order.
  static std::vector<const RegisteredType<Base>*> All();

 private:
  struct State {
    std::mutex mutex;
    std::deque<RegisteredType<Base>> entries;  // a deque keeps entries in place as it grows
    std::unordered_map<std::string, const RegisteredType<Base>*> byName;
    std::unordered_map<std::type_index, RegisteredType<Base>*> byType;
  };
  template <class T>
  static RegisteredType<Base>& EntryLocked(State& registry, const FieldTable& fields);
  static State& state() {
    static State* instance = new State;  // never destroyed: workers may still look types up at exit
    return *instance;
  }
};

template <class Base>
template <class T>
RegisteredType<Base>& TypeRegistry<Base>::EntryLocked(State& registry, const FieldTable& fields) {
  static_assert(std::is_base_of_v<Base, T>, "registered types derive from the registry's base");
  static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                "registered types are concrete and default-constructible");
  if (auto it = registry.byType.find(typeid(T)); it != registry.byType.end()) return *it->second;
  RegisteredType<Base>& entry = registry.entries.emplace_back();
  entry.name = SimpleTypeName<T>();
  entry.type = &typeid(T);
  entry.fields = &fields;
  entry.create = [] { return std::unique_ptr<Base>(MakeRegistered(static_cast<Base*>(nullptr), std::type_identity<T>{})); };
  entry.throwPointer = [] { throw static_cast<T*>(nullptr); };
  registry.byType.emplace(typeid(T), &entry);
  return entry;
}

template <class Base>
template <class T>
const RegisteredType<Base>& TypeRegistry<Base>::Register(std::string_view library, std::string name) {
  const FieldTable& fields = FieldsOf<T>();  // built outside the lock: it may register other types
  if (name.empty()) name = SimpleTypeName<T>();
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  RegisteredType<Base>& entry = EntryLocked<T>(registry, fields);
  if (!entry.library.empty()) return entry;
  entry.library = std::string(library);
  entry.name = name;
  auto [named, added] = registry.byName.emplace(name, &entry);
  if (!added) {
    Log::Error("Types", "\"" + name + "\" already names " + TypeName(*named->second->type) + " of " +
                            named->second->library + "; " + TypeName(typeid(T)) + " of " + entry.library +
                            " is not registered under it");
  }
  return entry;
}

template <class Base>
template <class T>
const RegisteredType<Base>& TypeRegistry<Base>::KnownByUse() {
  const FieldTable& fields = FieldsOf<T>();
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  return EntryLocked<T>(registry, fields);
}

template <class Base>
const RegisteredType<Base>* TypeRegistry<Base>::Find(std::string_view name) {
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  auto it = registry.byName.find(std::string(name));
  return it == registry.byName.end() ? nullptr : it->second;
}

template <class Base>
const RegisteredType<Base>* TypeRegistry<Base>::Find(const std::type_info& type) {
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  auto it = registry.byType.find(type);
  return it == registry.byType.end() ? nullptr : it->second;
}

template <class Base>
std::vector<const RegisteredType<Base>*> TypeRegistry<Base>::All() {
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  std::vector<const RegisteredType<Base>*> all;
  for (const RegisteredType<Base>& entry : registry.entries) all.push_back(&entry);
  return all;
}

}  // namespace engine
