#pragma once
// Registries of types by name: the settings-asset types that files name in "type", and the
// component types that object files name. An entry holds the name, a factory and the type's field
// table (Fields.h), so a file can make the object and fill its fields.
//
//   ENGINE_REGISTER_COMPONENT(ui::Button);              // at namespace scope in ui/Button.cpp
//   ENGINE_REGISTER_COMPONENT(ui::Button, "UIButton");  // under a name of one's own
//   ENGINE_REGISTER_ASSET(sdk::GameConfig);
//
// The name is the type's simple name ("Button") unless one is given. Registering a type again gives
// its entry back; a second type under a taken name is an Error line and stays findable by type only.
// The macros are static objects: link their library whole into executables (sniper_link_whole), as
// for load hooks, or call TypeRegistry<Base>::Register<T>() from code that runs.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"

namespace engine {

template <class Base>
struct RegisteredType {
  std::string name;
  const std::type_info* type = nullptr;
  const FieldTable* fields = nullptr;
  std::unique_ptr<Base> (*create)() = nullptr;
};

template <class Base>
class TypeRegistry {
 public:
  template <class T>
  static const RegisteredType<Base>& Register(std::string name = {});
  static const RegisteredType<Base>* Find(std::string_view name);
  static const RegisteredType<Base>* Find(const std::type_info& type);
  // Every entry, in registration order.
  static std::vector<const RegisteredType<Base>*> All();

 private:
  struct State {
    std::mutex mutex;
    std::deque<RegisteredType<Base>> entries;  // a deque keeps entries in place as it grows
    std::unordered_map<std::string, const RegisteredType<Base>*> byName;
    std::unordered_map<std::type_index, const RegisteredType<Base>*> byType;
  };
  static State& state() {
    static State* instance = new State;  // never destroyed: static registrars may outlive other statics
    return *instance;
  }
};

template <class Base>
template <class T>
const RegisteredType<Base>& TypeRegistry<Base>::Register(std::string name) {
  static_assert(std::is_base_of_v<Base, T>, "registered types derive from the registry's base");
  static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                "registered types are concrete and default-constructible");
  const FieldTable& fields = FieldsOf<T>();  // built outside the lock: it may register other types
  if (name.empty()) name = SimpleTypeName<T>();
  State& registry = state();
  std::lock_guard lock(registry.mutex);
  if (auto it = registry.byType.find(typeid(T)); it != registry.byType.end()) return *it->second;
  RegisteredType<Base>& entry = registry.entries.emplace_back();
  entry.name = name;
  entry.type = &typeid(T);
  entry.fields = &fields;
  entry.create = [] { return std::unique_ptr<Base>(new T()); };
  registry.byType.emplace(typeid(T), &entry);
  auto [named, added] = registry.byName.emplace(name, &entry);
  if (!added) {
    Log::Error("Types", "\"" + name + "\" already names " + TypeName(*named->second->type) + "; " + TypeName(typeid(T)) +
                            " is not registered under it");
  }
  return entry;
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

class SettingsAsset;
using ComponentTypes = TypeRegistry<Component>;
using AssetTypes = TypeRegistry<SettingsAsset>;

}  // namespace engine

#define ENGINE_REGISTRY_CONCAT2(a, b) a##b
#define ENGINE_REGISTRY_CONCAT(a, b) ENGINE_REGISTRY_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(Type, ...)                                                         \
  [[maybe_unused]] static const auto& ENGINE_REGISTRY_CONCAT(engineComponentType_, __COUNTER__) = \
      ::engine::ComponentTypes::Register<Type>(__VA_ARGS__)
#define ENGINE_REGISTER_ASSET(Type, ...)                                                         \
  [[maybe_unused]] static const auto& ENGINE_REGISTRY_CONCAT(engineAssetType_, __COUNTER__) = \
      ::engine::AssetTypes::Register<Type>(__VA_ARGS__)
