#pragma once
// Field tables for maps keyed by an enumeration: in JSON an object whose member names are the
// enumerators' names (engine::EnumNames), so a settings file reads
//   "AndroidVibrationEffectFallbacks": { "Soft": "EFFECT_TICK", "Medium": "EFFECT_CLICK" }
// A member that names no enumerator is skipped with a warning, like any value out of place.

#include <map>
#include <string>
#include <type_traits>

#include "platform/serialization/FieldCodecs.h"

namespace engine {

template <class E, class V>
  requires(std::is_enum_v<E> && requires { EnumNames<E>::values; })
struct FieldCodec<std::map<E, V>> {
  static constexpr FieldKind kind = FieldKind::Map;
  static std::string TypeName() { return "map<" + SimpleTypeName<E>() + ", " + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const std::map<E, V>& map, Json& out, FieldWriter& writer) {
    out = Json::object();
    for (const auto& [key, value] : map) FieldCodec<V>::Write(value, out[NameOf(key)], writer);
  }
  static bool Read(const Json& in, std::map<E, V>& map, FieldReader& reader) {
    if (in.is_null()) {
      map.clear();
      return true;
    }
    if (!in.is_object()) {
      reader.Fail("expected an object of " + SimpleTypeName<E>() + " names and values, got " +
                  std::string(JsonTypeName(in)));
      return false;
    }
    std::map<E, V> result;
    for (const auto& [name, item] : in.items()) {
      auto scope = reader.Enter(name);
      E key{};
      if (!FieldCodec<E>::Read(Json(name), key, reader)) {
        if (reader.failed()) return false;
        continue;
      }
      V value{};
      if (FieldCodec<V>::Read(item, value, reader)) {
        result[key] = std::move(value);
      } else if (reader.failed()) {
        return false;
      }
    }
    map = std::move(result);
    return true;
  }

 private:
  static std::string NameOf(E value) {
    for (const auto& [named, name] : EnumNames<E>::values) {
      if (named == value) return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }
};

}  // namespace engine
