/*
 * Converts typed values to JSON and back through one FieldCodec specialisation per type, picked at
 * compile time. Containers, optionals and records call the codecs of their parts, so nested types
 * need no code of their own. A Read returns false for input it does not take, after reporting it
 * to the reader: Skip for a value that may be dropped, Fail for one of the wrong shape. Lists and
 * maps ask reader.failed() to tell the two apart, and either go on with the next entry or give up.
 * They gather their result aside and assign it last, so giving up leaves the target unchanged.
 */
#pragma once
// How values go to and from JSON in field tables: bool, integers, float, double, std::string,
// enums (numbers; names too where EnumNames<E> is specialised), Vector2/3, Quaternion, Color,
// std::vector, std::map and std::unordered_map with string keys, std::map with int keys (their
// decimal text in an object, numbers in key and value lists), std::optional, and records
// (copyable types with their own DeclareFields). Scene objects, transforms and Ref<T> are in
// platform/engine/ObjectFieldCodecs.h.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/serialization/Fields.h"

namespace engine {

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string TypeName() { return "bool"; }
  static void Write(const bool& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, bool& value, FieldReader& reader) {
    // Nothing is converted: 0, 1 and the text "true" all fail.
    if (!in.is_boolean()) {
      reader.Fail("expected true or false, got " + std::string(JsonTypeName(in)));
      return false;
    }
    value = in.get<bool>();
    return true;
  }
};

// C++ counts bool as an integral type, so the constraint leaves it to the codec above.
template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldCodec<V> {
  // The kind depends on size alone. Signedness and exact width appear only in the type name, such
  // as "uint8" or "int64", with plain int written as "int".
  static constexpr FieldKind kind = sizeof(V) <= 4 ? FieldKind::Int : FieldKind::Int64;
  static std::string TypeName() {
    if constexpr (std::is_same_v<V, int>) return "int";
    return std::string(std::is_signed_v<V> ? "int" : "uint") + std::to_string(sizeof(V) * 8);
  }
  static void Write(const V& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, V& value, FieldReader& reader) {
    using Limits = std::numeric_limits<V>;
    // This test has to come first, because is_number_integer is also true for unsigned numbers. A
    // value above the int64 maximum would otherwise be read as signed and come out wrong.
    if (in.is_number_unsigned()) {
      auto number = in.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(Limits::max())) return OutOfRange(in, reader);
      value = static_cast<V>(number);
      return true;
    }
    if (in.is_number_integer()) {
      auto number = in.get<std::int64_t>();
      // The lower bound is compared as signed and the upper as unsigned, because the maximum of
      // uint64 does not fit in an int64. The number > 0 guard keeps a negative value from turning
      // into a huge unsigned one. For uint8, -1 fails the first test and 300 would fail the
      // second.
      if (number < static_cast<std::int64_t>(Limits::min()) ||
          (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max()))) {
        return OutOfRange(in, reader);
      }
      value = static_cast<V>(number);
      return true;
    }
    if (in.is_number_float()) {
      double number = in.get<double>();
      // Written as a negation so that NaN, for which both comparisons are false, is rejected too.
      // The limit lies just under 2^63, about 9.22e18, because casting a larger double to int64 is
      // undefined.
      if (!(number > -9.2e18 && number < 9.2e18)) return OutOfRange(in, reader);
      if (number != static_cast<double>(static_cast<std::int64_t>(number))) {
        reader.Skip("expected a whole number, got " + in.dump());
        return false;
      }
      // A whole float such as 3.0 is accepted by reading it again as an integer, which applies the
      // range check of V: 300.0 is still out of range for uint8. The second call takes an integer
      // branch, so it goes no deeper.
      return Read(Json(static_cast<std::int64_t>(number)), value, reader);
    }
    reader.Fail("expected a whole number, got " + std::string(JsonTypeName(in)));
    return false;
  }
  // Returns false in every case, so that callers can report and leave in one statement.
  static bool OutOfRange(const Json& in, FieldReader& reader) {
    reader.Skip(in.dump() + " is out of range for " + TypeName());
    return false;
  }
};

template <class V>
  requires std::is_floating_point_v<V>
struct FieldCodec<V> {
  static constexpr FieldKind kind = sizeof(V) == sizeof(float) ? FieldKind::Float : FieldKind::Double;
  static std::string TypeName() { return sizeof(V) == sizeof(float) ? "float" : "double"; }
  static void Write(const V& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, V& value, FieldReader& reader) {
    if (!in.is_number()) {
      reader.Fail("expected a number, got " + std::string(JsonTypeName(in)));
      return false;
    }
    double number = in.get<double>();
    // Compared as double before the cast, since narrowing a value that float can't hold is
    // undefined. For a float field, 1e39 is skipped, as the maximum is about 3.4e38.
    if (number > std::numeric_limits<V>::max() || number < -std::numeric_limits<V>::max()) {
      reader.Skip(in.dump() + " is out of range for " + TypeName());
      return false;
    }
    value = static_cast<V>(number);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string TypeName() { return "string"; }
  static void Write(const std::string& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, std::string& value, FieldReader& reader) {
    // Null reads as an empty string, whereas the number and bool codecs refuse it.
    if (in.is_null()) {
      value.clear();
      return true;
    }
    if (!in.is_string()) {
      reader.Fail("expected a string, got " + std::string(JsonTypeName(in)));
      return false;
    }
    value = in.get<std::string>();
    return true;
  }
};

// Optional names of an enum's values, so that files may write them instead of numbers:
//   template <> struct engine::EnumNames<BannerPosition> {
//     static constexpr std::pair<BannerPosition, std::string_view> values[] = {{BannerPosition::Top, "Top"}, ...};
//   };
template <class E>
struct EnumNames;  // FieldsFwd.h

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  using Underlying = std::underlying_type_t<E>;
  static constexpr FieldKind kind = FieldKind::Enum;
  static std::string TypeName() { return SimpleTypeName<E>(); }
  // Always the number: that is the form remote settings and caches keep.
  static void Write(const E& value, Json& out, FieldWriter&) { out = static_cast<Underlying>(value); }
  static bool Read(const Json& in, E& value, FieldReader& reader) {
    // Compiled in only where names exist for the enum. Without them a string falls through to the
    // number check below and fails.
    if constexpr (requires { EnumNames<E>::values; }) {
      if (in.is_string()) {
        // The match is exact, including case, and the first entry with the name wins.
        for (const auto& [named, name] : EnumNames<E>::values) {
          if (name == in.get_ref<const std::string&>()) {
            value = named;
            return true;
          }
        }
        // An unknown name is skipped, not failed, so a list of enums loses just that element.
        reader.Skip(in.dump() + " names no " + TypeName());
        return false;
      }
    }
    // Checked here, before the integer codec could refuse the value, so that the message names the
    // enum and not its underlying type.
    if (!in.is_number()) {
      reader.Fail("expected the number of a " + TypeName() + ", got " + std::string(JsonTypeName(in)));
      return false;
    }
    Underlying number{};
    // This checks that the number fits the underlying type, not that an enumerator has it. An enum
    // over uint8 takes 200 even if no value is called that, but skips 300.
    if (!FieldCodec<Underlying>::Read(in, number, reader)) return false;
    value = static_cast<E>(number);
    return true;
  }
};

namespace detail {
// Reads an array of exactly `count` numbers (or, when `alternative` is not 0, that many instead).
bool ReadNumbers(const Json& in, float* out, std::size_t count, std::size_t alternative, std::string_view what,
                 FieldReader& reader, std::size_t* read = nullptr);
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static std::string TypeName() { return "Vector2"; }
  static void Write(const Vector2& v, Json& out, FieldWriter&) { out = Json::array({v.x, v.y}); }
  static bool Read(const Json& in, Vector2& v, FieldReader& reader) {
    float values[2];
    // The 0 means that no other length is accepted. The numbers land in a local array first, so v
    // keeps its value when the read is refused.
    if (!detail::ReadNumbers(in, values, 2, 0, "[x, y]", reader)) return false;
    v = {values[0], values[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vector3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static std::string TypeName() { return "Vector3"; }
  static void Write(const Vector3& v, Json& out, FieldWriter&) { out = Json::array({v.x, v.y, v.z}); }
  static bool Read(const Json& in, Vector3& v, FieldReader& reader) {
    float values[3];
    if (!detail::ReadNumbers(in, values, 3, 0, "[x, y, z]", reader)) return false;
    v = {values[0], values[1], values[2]};
    return true;
  }
};

// [x, y, z, w], or three numbers: Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static constexpr FieldKind kind = FieldKind::Quaternion;
  static std::string TypeName() { return "Quaternion"; }
  static void Write(const Quaternion& q, Json& out, FieldWriter&) { out = Json::array({q.x, q.y, q.z, q.w}); }
  static bool Read(const Json& in, Quaternion& q, FieldReader& reader) {
    float values[4];
    // ReadNumbers reports here which of the two lengths it found; the choice between Euler angles
    // and components below rests on it.
    std::size_t count = 0;
    if (!detail::ReadNumbers(in, values, 4, 3, "[x, y, z, w] or Euler degrees [x, y, z]", reader, &count)) return false;
    // Four components are scaled to unit length, so rounded or handwritten ones still form a
    // rotation: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    q = count == 3 ? Quaternion::Euler(values[0], values[1], values[2])
                   : Quaternion{values[0], values[1], values[2], values[3]}.normalized();
    return true;
  }
};

// [r, g, b, a] or [r, g, b] with alpha 1, each 0 to 1.
template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static std::string TypeName() { return "Color"; }
  static void Write(const Color& c, Json& out, FieldWriter&) { out = Json::array({c.r, c.g, c.b, c.a}); }
  static bool Read(const Json& in, Color& c, FieldReader& reader) {
    // The last 1 is the alpha that remains when only three numbers are given, so this initialiser
    // must stay.
    float values[4] = {0, 0, 0, 1};
    if (!detail::ReadNumbers(in, values, 4, 3, "[r, g, b, a] or [r, g, b]", reader)) return false;
    c = {values[0], values[1], values[2], values[3]};
    return true;
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string TypeName() { return "list<" + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const std::vector<V>& list, Json& out, FieldWriter& writer) {
    out = Json::array();
    for (const auto& element : list) {
      Json item;
      // The cast yields a real V whatever the iteration gives; for std::vector<bool> that can be a
      // proxy object, not a bool.
      FieldCodec<V>::Write(static_cast<const V&>(element), item, writer);
      out.push_back(std::move(item));
    }
  }
  // A null list is empty; an element that is skipped is left out.
  static bool Read(const Json& in, std::vector<V>& list, FieldReader& reader) {
    if (in.is_null()) {
      list.clear();
      return true;
    }
    if (!in.is_array()) {
      reader.Fail("expected a list, got " + std::string(JsonTypeName(in)));
      return false;
    }
    std::vector<V> result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      // The scope is held in a named variable so that it lasts for the whole read of this element,
      // including any message from deeper codecs.
      auto scope = reader.Enter(i);
      // Each element starts from its default and not from the old element at that index, so the
      // fields a record leaves out are not carried over from the previous list.
      V element{};
      // Skipped elements leave no gap: [1, 2.5, 3] read as a list of int gives {1, 3}, so later
      // indices may differ from those in the file.
      if (FieldCodec<V>::Read(in[i], element, reader)) {
        result.push_back(std::move(element));
      } else if (reader.failed()) {
        return false;
      }
    }
    list = std::move(result);
    return true;
  }
};

namespace detail {
// How a map's keys are written and read: text keys as they are, whole-number keys as their
// decimal text in an object and as numbers in key and value lists.
template <class K>
struct MapKey;
template <>
struct MapKey<std::string> {
  static constexpr const char* kTypeName = "string";
  static constexpr const char* kExpected = "a key is a string";
  static std::string Text(const std::string& key) { return key; }
  static Json Value(const std::string& key) { return key; }
  static std::optional<std::string> Parse(const Json& in) {
    if (!in.is_string()) return std::nullopt;
    return in.template get<std::string>();
  }
};
template <>
struct MapKey<int> {
  static constexpr const char* kTypeName = "int";
  static constexpr const char* kExpected = "a key is a whole number";
  static std::string Text(int key) { return std::to_string(key); }
  static Json Value(int key) { return key; }
  static std::optional<int> Parse(const Json& in) {
    if (in.is_number_integer()) {
      const auto value = in.template get<std::int64_t>();
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
      return int(value);
    }
    if (!in.is_string()) return std::nullopt;
    const std::string& text = in.template get_ref<const std::string&>();
    int value = 0;
    // from_chars stops at the first character it can't use and still reports success, so "12a"
    // would pass as 12 without the check that the end was reached. It also takes no leading space
    // or plus sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
};

template <class MapType>
struct KeyedMapCodec {
  using K = typename MapType::key_type;
  using V = typename MapType::mapped_type;
  static constexpr FieldKind kind = FieldKind::Map;
  static std::string TypeName() { return std::string("map<") + MapKey<K>::kTypeName + ", " + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const MapType& map, Json& out, FieldWriter& writer) {
    // Two shapes exist, and a flag on the writer picks one. In the list shape, keys and values
    // pair up by index: {1: "a", 2: "b"} gives m_keys [1, 2] and m_values ["a", "b"].
    if (writer.mapsAsKeyValueArrays) {
      Json keys = Json::array();
      Json values = Json::array();
      for (const auto& [key, value] : map) {
        keys.push_back(MapKey<K>::Value(key));
        // The value is written straight into the new last element of the array, which keeps both
        // arrays the same length.
        FieldCodec<V>::Write(value, values.emplace_back(), writer);
      }
      out = Json{{"m_keys", std::move(keys)}, {"m_values", std::move(values)}};
      return;
    }
    out = Json::object();
    for (const auto& [key, value] : map) FieldCodec<V>::Write(value, out[MapKey<K>::Text(key)], writer);
  }
  static bool Read(const Json& in, MapType& map, FieldReader& reader) {
    if (in.is_null()) {
      map.clear();
      return true;
    }
    // The shape is not detected from the input, so the reader's flag must match the writer's. With
    // the flag off, a map with string keys would take m_keys and m_values for two ordinary
    // entries.
    if (reader.mapsAsKeyValueArrays) return ReadKeyValueArrays(in, map, reader);
    if (!in.is_object()) {
      reader.Fail("expected an object of keys and values, got " + std::string(JsonTypeName(in)));
      return false;
    }
    MapType result;
    for (const auto& [key, item] : in.items()) {
      auto scope = reader.Enter(key);
      // Object keys are text in JSON, so the key is wrapped as a JSON string to go through the
      // same parser as listed keys.
      const std::optional<K> parsed = MapKey<K>::Parse(Json(key));
      if (!parsed) {
        reader.Skip(std::string(MapKey<K>::kExpected) + ", got \"" + key + "\"");
        continue;
      }
      V value{};
      if (FieldCodec<V>::Read(item, value, reader)) {
        // Different texts can mean the same number, such as "7" and "007". emplace keeps the entry
        // that was met first.
        result.emplace(*parsed, std::move(value));
      } else if (reader.failed()) {
        return false;
      }
    }
    // The new map replaces the old one as a whole, so keys absent from the input disappear.
    map = std::move(result);
    return true;
  }

 private:
  static bool ReadKeyValueArrays(const Json& in, MapType& map, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected an object of m_keys and m_values, got " + std::string(JsonTypeName(in)));
      return false;
    }
    // Stands in for a list that is absent, giving the references below something to bind to. An
    // object with neither list reads as an empty map.
    static const Json kNone = Json::array();
    const auto keysAt = in.find("m_keys");
    const auto valuesAt = in.find("m_values");
    const Json& keys = keysAt == in.end() ? kNone : *keysAt;
    const Json& values = valuesAt == in.end() ? kNone : *valuesAt;
    if (!keys.is_array() || !values.is_array()) {
      reader.Fail("expected m_keys and m_values to be arrays");
      return false;
    }
    // Unequal lengths are reported but do not end the read: three keys and two values give two
    // pairs.
    if (keys.size() != values.size()) reader.Skip("m_keys and m_values differ in length; the extra entries are dropped");
    MapType result;
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
      const std::optional<K> key = MapKey<K>::Parse(keys[i]);
      // A key that can't be parsed drops its value with it. The value is not even read, so an
      // error inside it goes unreported.
      if (!key) {
        auto scope = reader.Enter("m_keys");
        auto entry = reader.Enter(i);
        reader.Skip(std::string(MapKey<K>::kExpected) + ", got " + (keys[i].is_string() ? "\"" + keys[i].template get<std::string>() + "\"" : std::string(JsonTypeName(keys[i]))));
        continue;
      }
      auto scope = reader.Enter("m_values");
      auto entry = reader.Enter(i);
      V value{};
      if (FieldCodec<V>::Read(values[i], value, reader)) {
        // A repeated key takes its last value here: keys [1, 1] with values ["a", "b"] give {1:
        // "b"}. The object shape keeps the first.
        result.insert_or_assign(*key, std::move(value));
      } else if (reader.failed()) {
        return false;
      }
    }
    map = std::move(result);
    return true;
  }
};
}  // namespace detail

// The map types below differ only in what they pass to the shared codec. Another key type needs a
// MapKey specialisation as well as a line here.
template <class V>
struct FieldCodec<std::map<std::string, V>> : detail::KeyedMapCodec<std::map<std::string, V>> {};
template <class V>
struct FieldCodec<std::map<int, V>> : detail::KeyedMapCodec<std::map<int, V>> {};
// Iteration order is unspecified for this map, so in the list shape two equal maps may write their
// pairs in different orders.
template <class V>
struct FieldCodec<std::unordered_map<std::string, V>> : detail::KeyedMapCodec<std::unordered_map<std::string, V>> {};

template <class V>
struct FieldCodec<std::optional<V>> {
  static constexpr FieldKind kind = FieldKind::Optional;
  static std::string TypeName() { return "optional<" + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const std::optional<V>& value, Json& out, FieldWriter& writer) {
    if (value) {
      // A present value is written as a plain V with no wrapper. If V itself writes null, reading
      // it back therefore gives an empty optional.
      FieldCodec<V>::Write(*value, out, writer);
    } else {
      out = nullptr;
    }
  }
  static bool Read(const Json& in, std::optional<V>& value, FieldReader& reader) {
    if (in.is_null()) {
      value.reset();
      return true;
    }
    // Starts from a copy of the present value, or a default one if there is none, so a record
    // inside keeps the fields the object does not name. Working on the copy also leaves the
    // optional untouched when the read fails.
    V inner = value.value_or(V{});
    if (!FieldCodec<V>::Read(in, inner, reader)) return false;
    value = std::move(inner);
    return true;
  }
};

// A record: a copyable type with its own DeclareFields, held by value. JSON: an object of its fields.
template <class R>
  requires(DeclaresFields<R> && std::is_copy_constructible_v<R>)
struct FieldCodec<R> {
  static constexpr FieldKind kind = FieldKind::Record;
  static std::string TypeName() { return SimpleTypeName<R>(); }
  // The field table of the type does the work through the record's address, so a new field has to
  // be added only in its DeclareFields.
  static void Write(const R& value, Json& out, FieldWriter& writer) { out = FieldsOf<R>().WriteAt(&value, writer); }
  // Null leaves the record as it is; so do the fields the object does not name.
  static bool Read(const Json& in, R& value, FieldReader& reader) {
    if (in.is_null()) return true;
    if (!in.is_object()) {
      reader.Fail("expected an object (" + TypeName() + "), got " + std::string(JsonTypeName(in)));
      return false;
    }
    return FieldsOf<R>().ReadAt(&value, in, reader);
  }
};

}  // namespace engine
