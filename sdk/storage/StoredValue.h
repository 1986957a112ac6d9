#pragma once
// The values an encrypted store holds, as the binary format of its blob knows them: every primitive
// of that format with its exact type (an int is not a long, a double is not a float), text, the
// absent value, enum values, and the SDK modules' own serializable records, lists and dictionaries
// as plain data. Nothing here names a C++ type of a module: a module maps its record to a `Record`
// (type name, library, ordered members) and back.
//
//     StoredValues values;                       // the whole store: text keys in insertion order
//     values.Set("Level", std::int32_t{3});
//     values.Set("FirstSession", false);
//     values.Set("AppVersion", "1.4.2");
//     if (const auto* level = values.Find("Level")) {
//       if (const auto* number = level->TryGet<std::int32_t>()) { ... }
//     }

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace QuillmoorGames::KordinModule {

// The primitive type codes of the format, with their wire values.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// 100-nanosecond ticks since 0001-01-01 00:00 and the kind; ticks run from 0 to kMaxTicks.
struct DateTime {
  static constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  bool operator==(const DateTime&) const = default;
};

struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};

// A decimal number kept as its invariant text ("-12.50"); at most 29 significant digits.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};

// The absent value (a null reference).
struct Null {
  bool operator==(const Null&) const = default;
};

// A type as the blob names it: a primitive, text, "any object", or a class by full type name and
// library. An empty library means the runtime's own core library; generic types carry their
// arguments in the name, as "System.Collections.Generic.List`1[[Ns.Entry, Lib]]".
struct TypeRef {
  enum class Kind : std::uint8_t { Primitive, String, Object, Class };
  Kind kind = Kind::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // only for Kind::Primitive
  std::string typeName;                            // only for Kind::Class
  std::string library;                             // only for Kind::Class

  static TypeRef Of(PrimitiveType type) { return {Kind::Primitive, type, {}, {}}; }
  static TypeRef String() { return {Kind::String, PrimitiveType::Int32, {}, {}}; }
  static TypeRef Object() { return {Kind::Object, PrimitiveType::Int32, {}, {}}; }
  static TypeRef Class(std::string typeName, std::string library = {}) {
    return {Kind::Class, PrimitiveType::Int32, std::move(typeName), std::move(library)};
  }
  // The full type name followed by its library, as generic arguments are written.
  std::string AssemblyQualifiedName() const;
  bool operator==(const TypeRef&) const = default;
};

// An enum value: its type and the underlying integer (an integer primitive type).
struct EnumValue {
  std::string typeName;
  std::string library;
  PrimitiveType underlying = PrimitiveType::Int32;
  std::int64_t value = 0;  // an unsigned 64-bit underlying value keeps its bit pattern
  bool operator==(const EnumValue&) const = default;
};

struct StoredValue;
struct Member;
struct DictionaryEntry;

// A serializable record (a class) as data. Members keep their order; a member's `type` is its
// declared type when known (always after reading), else the writer takes it from the value.
struct Record {
  std::string typeName;
  std::string library;  // empty for a type of the core library
  std::vector<Member> members;

  // The member of that name; none when absent.
  const StoredValue* Find(std::string_view name) const;
  bool operator==(const Record&) const;
};

// A list of elements of one type. `capacity` and `version` are the list's internal array length
// and change counter; absent means those a list filled by appending one element at a time has.
struct List {
  TypeRef elementType = TypeRef::Object();
  std::vector<StoredValue> items;
  std::optional<std::int32_t> capacity;
  std::optional<std::int32_t> version;
  bool operator==(const List&) const;  // type and items; the counters are not compared
};

// A dictionary with keys of a primitive or text type, in enumeration order. `version` and
// `hashSize` are its change counter and bucket count; absent means those of a dictionary filled by
// adding each entry once.
struct Dictionary {
  TypeRef keyType = TypeRef::String();
  TypeRef valueType = TypeRef::Object();
  std::vector<DictionaryEntry> entries;
  std::optional<std::int32_t> version;
  std::optional<std::int32_t> hashSize;
  bool operator==(const Dictionary&) const;  // types and entries; the counters are not compared
};

struct StoredValue {
  using Variant = std::variant<Null, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t,
                               std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, Decimal,
                               DateTime, TimeSpan, std::string, EnumValue, Record, List, Dictionary>;
  Variant value;

  StoredValue() = default;
  // Only the exact alternative types convert, so 3 is an Int32 and 3.0f a Single.
  template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, StoredValue> &&
             std::is_constructible_v<Variant, std::in_place_type_t<std::remove_cvref_t<T>>, T>)
  StoredValue(T&& alternative) : value(std::in_place_type<std::remove_cvref_t<T>>, std::forward<T>(alternative)) {}
  StoredValue(const char* text);
  StoredValue(std::string_view text);

  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(value);
  }
  bool IsNull() const { return Is<Null>(); }
  // The value as T; none when it holds another type.
  template <class T>
  const T* TryGet() const {
    return std::get_if<T>(&value);
  }
  template <class T>
  T* TryGet() {
    return std::get_if<T>(&value);
  }
  bool operator==(const StoredValue& other) const { return value == other.value; }
};

struct Member {
  std::string name;
  StoredValue value;
  std::optional<TypeRef> type;
  bool operator==(const Member&) const = default;
};

struct DictionaryEntry {
  StoredValue key;
  StoredValue value;
  bool operator==(const DictionaryEntry&) const = default;
};

// Defined once every alternative is complete.
inline StoredValue::StoredValue(const char* text) : value(std::in_place_type<std::string>, text) {}
inline StoredValue::StoredValue(std::string_view text) : value(std::in_place_type<std::string>, text) {}

// The contents of a store: text keys to values. Enumeration follows the runtime dictionary the
// blob format comes from: insertion order, except that a key added after a removal takes the most
// recently freed place. The change counter and bucket count follow that dictionary too, so that a
// store read and written again gives the same bytes.
class StoredValues {
 public:
  struct Entry {
    std::string key;
    StoredValue value;
  };

  class Iterator;

 private:
  struct Slot {
    Entry entry;
    bool used = false;
  };

 public:
  class Iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    const Entry& operator*() const { return (*slots_)[index_].entry; }
    const Entry* operator->() const { return &(*slots_)[index_].entry; }
    Iterator& operator++() {
      ++index_;
      SkipFree();
      return *this;
    }
    Iterator operator++(int) {
      Iterator previous = *this;
      ++*this;
      return previous;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class StoredValues;
    Iterator(const std::vector<Slot>* slots, std::size_t index) : slots_(slots), index_(index) { SkipFree(); }
    void SkipFree() {
      while (index_ < slots_->size() && !(*slots_)[index_].used) ++index_;
    }
    const std::vector<Slot>* slots_ = nullptr;
    std::size_t index_ = 0;
  };

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  const StoredValue* Find(std::string_view key) const;
  StoredValue* Find(std::string_view key);
  // Adds the entry or replaces its value.
  void Set(std::string key, StoredValue value);
  // Whether the key was there.
  bool Remove(std::string_view key);
  std::size_t Size() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }
  Iterator begin() const;
  Iterator end() const;

  // The dictionary's change counter and bucket count as the blob records them.
  std::int32_t Version() const { return static_cast<std::int32_t>(version_); }
  std::int32_t BucketCount() const { return bucketCount_; }
  // For a reader: starts from the bucket count a blob recorded; entries are then added with Set and
  // the recorded change counter is put back with RestoreVersion.
  void RestoreBucketCount(std::int32_t bucketCount) { bucketCount_ = bucketCount < 0 ? 0 : bucketCount; }
  void RestoreVersion(std::int32_t version) { version_ = static_cast<std::uint32_t>(version); }

  // Same entries in the same order (the counters are not compared).
  bool operator==(const StoredValues& other) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::vector<Slot> slots_;
  std::vector<std::size_t> freeSlots_;  // most recently freed last
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
  std::uint32_t version_ = 0;
  std::int32_t bucketCount_ = 0;
};

}  // namespace QuillmoorGames::KordinModule
