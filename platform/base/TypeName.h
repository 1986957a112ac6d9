#pragma once
// Readable names of C++ types, for log lines and for the names files give types.
//
//   engine::TypeName(typeid(game::Gun));        // "game::Gun"
//   engine::SimpleTypeName<game::Gun>();        // "Gun"
//   engine::SimpleTypeName<std::vector<a::B>>() // "vector<B, allocator<B> >"

#include <string>
#include <typeinfo>

namespace engine {

// The type's full readable name ("game::GameConfig").
std::string TypeName(const std::type_info& type);
// The type's name without namespaces, also those of template arguments ("GameConfig").
std::string SimpleTypeName(const std::type_info& type);
template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

}  // namespace engine
