#pragma once
// How a C++ type is kept in a store and read back: KordinValue<T>. Every value type of StoredValue
// is kept as itself, with its exact type (an int is an Int32, never an Int64); StoredValue itself
// is the "any value" read and write. A module keeps a type of its own by specialising the trait,
// mapping it to a Record (or List, Dictionary) of the SDK's serializable records:
//
//   template <>
//   struct KordinModule::KordinValue<ScheduledNotification> {
//     static StoredValue ToStored(const ScheduledNotification& notification);
//     // None when the stored value is not one (another type, a record of another name).
//     static std::optional<ScheduledNotification> FromStored(const StoredValue& value);
//   };
//
// A stored null reads as the empty value of text, records, lists and dictionaries (the types that
// may hold null where the stores come from), and as no value of any other type.
//
// KordinRead<T> is the one typed error of a read: the key is missing, or it holds a value that is
// not a T (InvalidCast). Kordin::TryGet gives it; Kordin::Get turns it into the caller's default.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "sdk/storage/Result.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule {

template <class T>
struct KordinValue;

namespace detail {
template <class T, class Variant>
struct IsAlternative;
template <class T, class... Alternatives>
struct IsAlternative<T, std::variant<Alternatives...>> : std::disjunction<std::is_same<T, Alternatives>...> {};
}  // namespace detail

// One of the value types a StoredValue holds.
template <class T>
concept StoredAlternative = detail::IsAlternative<T, StoredValue::Variant>::value;

// A type with a KordinValue: what Kordin::Get and Kordin::Set take.
template <class T>
concept KordinStorable = requires(const T& value, const StoredValue& stored) {
  { KordinValue<T>::ToStored(value) } -> std::convertible_to<StoredValue>;
  { KordinValue<T>::FromStored(stored) } -> std::same_as<std::optional<T>>;
};

template <StoredAlternative T>
struct KordinValue<T> {
  static constexpr bool kNullable = std::is_same_v<T, std::string> || std::is_same_v<T, Record> ||
                                    std::is_same_v<T, List> || std::is_same_v<T, Dictionary>;
  static StoredValue ToStored(const T& value) { return StoredValue(value); }
  static std::optional<T> FromStored(const StoredValue& stored) {
    if (const T* value = stored.TryGet<T>()) return *value;
    if constexpr (kNullable) {
      if (stored.IsNull()) return T{};
    }
    return std::nullopt;
  }
};

template <>
struct KordinValue<StoredValue> {
  static StoredValue ToStored(const StoredValue& value) { return value; }
  static std::optional<StoredValue> FromStored(const StoredValue& stored) { return stored; }
};

enum class KordinReadError {
  Missing,      // the key is not stored
  InvalidCast,  // the key holds a value of another type
};

template <class T>
using KordinRead = Result<T, KordinReadError>;

// The type of a stored value as the blob names it ("System.Int32", "null", the record's type name).
std::string DescribeStoredType(const StoredValue& value);

}  // namespace QuillmoorGames::KordinModule
