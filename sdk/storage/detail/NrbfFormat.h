#pragma once
// Shared vocabulary of the store's binary stream (the .NET remoting binary format): record and
// member-type codes, the names the runtime gives its own types, and the checks both directions
// apply to text and numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule::detail {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t { Single = 0 };

// A member's type as a class record declares it: the code and its additional information.
struct MemberTypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  std::string className;                           // SystemClass, Class
  std::int32_t libraryId = 0;                      // Class
};

inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kDictionaryName = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kKeyValuePairName = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view kComparerName = "System.Collections.Generic.GenericEqualityComparer`1";
inline constexpr std::string_view kListName = "System.Collections.Generic.List`1";
inline constexpr std::string_view kEnumValueMember = "value__";

// The .NET runtime's dictionary keeps a table of primes for its bucket counts.
inline constexpr std::int32_t kDictionaryHashPrime = 101;

// The longest array (a list's capacity) either direction accepts.
inline constexpr std::int32_t kMaxArrayLength = 1 << 24;

bool IsPrimitiveTypeCode(std::uint8_t code);
bool IsIntegerType(PrimitiveType type);
std::string_view PrimitiveTypeName(PrimitiveType type);
// Bytes on the wire for fixed-size primitives; 0 for Char and Decimal, whose size varies.
std::size_t PrimitiveSize(PrimitiveType type);
PrimitiveType PrimitiveTypeOf(const StoredValue& value);  // Int32 when the value is no primitive
bool IsPrimitiveValue(const StoredValue& value);

// "Name[[Arg1, Lib],[Arg2, Lib]]" for a generic type; the arguments' assembly-qualified names.
std::string GenericTypeName(std::string_view name, const std::vector<TypeRef>& arguments);
// The arguments of `typeName` when it is the generic type `name` with `count` arguments.
std::optional<std::vector<TypeRef>> ParseGenericArguments(std::string_view typeName, std::string_view name,
                                                          std::size_t count);
// The type an assembly-qualified name ("System.Int32, mscorlib, ...") stands for.
std::optional<TypeRef> ParseAssemblyQualifiedName(std::string_view name);

// Whether a slot declared as `declared` may hold `value` (a class slot holds records, lists,
// dictionaries, enums or null; a text slot text or null).
bool FitsDeclaredType(const TypeRef& declared, const StoredValue& value);
// Dictionary keys compared as their type and value: equal fingerprints are the same key.
std::string KeyFingerprint(const StoredValue& key);
// The bucket count of a dictionary after `count` entries were added one by one to a new one.
std::int32_t GrowthBucketCount(std::size_t count);
// The smallest size of the runtime's prime table (or an odd prime past it) at least `minimum`.
std::int32_t DictionaryPrime(std::int32_t minimum);
// The bucket count a dictionary reaches when `count` entries are added to one read with `hashSize`.
std::int32_t BucketCountAfterAdding(std::int32_t hashSize, std::size_t count);

bool IsValidUtf8(std::string_view text);
// Optional '-', digits, optionally '.' and digits; at most 29 digits, as the runtime's decimal holds.
bool IsValidDecimalText(std::string_view text);

}  // namespace QuillmoorGames::KordinModule::detail
