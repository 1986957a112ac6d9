/*
 * Maps primitive type codes, .NET type names and stored values onto each other, and checks text,
 * numbers and slot contents by the stream's rules. Type names go both ways: GenericTypeName writes
 * a bracketed argument list, and ParseGenericArguments splits one and hands each argument to
 * ParseAssemblyQualifiedName, which searches the same name table as PrimitiveTypeName. Value
 * checks rest on IsPrimitiveValue and PrimitiveTypeOf, used as a pair. The functions share no
 * state besides constants, and the parsing ones report bad input with an empty optional or false
 * instead of throwing.
 */
#include "sdk/storage/detail/NrbfFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace QuillmoorGames::KordinModule::detail {
namespace {

// Searched in both directions, by type in PrimitiveTypeName and by name in
// ParseAssemblyQualifiedName, so types and names must both stay unique. Its 15 rows match the 15
// codes that IsPrimitiveTypeCode accepts (1 to 16 without 4).
constexpr std::array<std::pair<PrimitiveType, std::string_view>, 15> kPrimitiveNames = {{
    {PrimitiveType::Boolean, "System.Boolean"},
    {PrimitiveType::Byte, "System.Byte"},
    {PrimitiveType::Char, "System.Char"},
    {PrimitiveType::Decimal, "System.Decimal"},
    {PrimitiveType::Double, "System.Double"},
    {PrimitiveType::Int16, "System.Int16"},
    {PrimitiveType::Int32, "System.Int32"},
    {PrimitiveType::Int64, "System.Int64"},
    {PrimitiveType::SByte, "System.SByte"},
    {PrimitiveType::Single, "System.Single"},
    {PrimitiveType::TimeSpan, "System.TimeSpan"},
    {PrimitiveType::DateTime, "System.DateTime"},
    {PrimitiveType::UInt16, "System.UInt16"},
    {PrimitiveType::UInt32, "System.UInt32"},
    {PrimitiveType::UInt64, "System.UInt64"},
}};

constexpr std::string_view kStringName = "System.String";
constexpr std::string_view kObjectName = "System.Object";

// The position of the first ", " outside brackets, or npos.
std::size_t FindTopLevelSeparator(std::string_view text) {
  // Depth counts open brackets, so the commas inside generic arguments are passed over. In "A[[B,
  // C]], D" the separator found is the one before D, not the one before C.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']') --depth;
    if (depth == 0 && text[i] == ',' && i + 1 < text.size() && text[i + 1] == ' ') return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool IsPrimitiveTypeCode(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

bool IsIntegerType(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
      return true;
    default:
      return false;
  }
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  for (const auto& [candidate, name] : kPrimitiveNames) {
    if (candidate == type) return name;
  }
  // An empty name marks a type that the table does not list.
  return {};
}

std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 0;
  }
  return 0;
}

// The last branch gives Int32 to text, null, enums and containers as well, so the answer means
// something only after IsPrimitiveValue has returned true.
PrimitiveType PrimitiveTypeOf(const StoredValue& value) {
  return std::visit(
      [](const auto& alternative) {
        using T = std::decay_t<decltype(alternative)>;
        if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
        else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
        else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
        else if constexpr (std::is_same_v<T, char16_t>) return PrimitiveType::Char;
        else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
        else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
        else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
        else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
        else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
        else if constexpr (std::is_same_v<T, std::uint64_t>) return PrimitiveType::UInt64;
        else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
        else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
        else if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
        else if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
        else if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
        else return PrimitiveType::Int32;
      },
      value.value);
}

bool IsPrimitiveValue(const StoredValue& value) {
  // Works by exclusion: an alternative added to StoredValue counts as primitive until it is listed
  // here, and PrimitiveTypeOf would then report it as Int32.
  return !value.Is<Null>() && !value.Is<std::string>() && !value.Is<EnumValue>() && !value.Is<Record>() &&
         !value.Is<List>() && !value.Is<Dictionary>();
}

std::string GenericTypeName(std::string_view name, const std::vector<TypeRef>& arguments) {
  std::string result(name);
  result += '[';
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i != 0) result += ',';
    // Each argument gets its own brackets because an assembly-qualified name contains commas
    // itself. ParseGenericArguments relies on them to find where an argument ends.
    result += '[';
    result += arguments[i].AssemblyQualifiedName();
    result += ']';
  }
  result += ']';
  return result;
}

std::optional<std::vector<TypeRef>> ParseGenericArguments(std::string_view typeName, std::string_view name,
                                                          std::size_t count) {
  if (!typeName.starts_with(name)) return std::nullopt;
  std::string_view rest = typeName.substr(name.size());
  // Demanding '[' right after the name also rejects longer names that merely begin with it: for
  // "List`1", the text "List`10[...]" leaves "0[...]".
  if (rest.size() < 2 || rest.front() != '[' || rest.back() != ']') return std::nullopt;
  rest = rest.substr(1, rest.size() - 2);
  std::vector<TypeRef> arguments;
  while (!rest.empty()) {
    if (rest.front() != '[') return std::nullopt;
    int depth = 0;
    std::size_t close = std::string_view::npos;
    // Finds the bracket that closes this argument. Nested generics raise the depth, so in "[A[[B,
    // C]], D],[E, F]" the first group ends after D and not after C.
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '[') ++depth;
      if (rest[i] == ']' && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close == std::string_view::npos) return std::nullopt;
    auto argument = ParseAssemblyQualifiedName(rest.substr(1, close - 1));
    // The count is tested before the push, so a surplus argument ends the parse at once. Too few
    // arguments are caught after the loop.
    if (!argument || arguments.size() == count) return std::nullopt;
    arguments.push_back(std::move(*argument));
    rest = rest.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ',') return std::nullopt;
      rest = rest.substr(1);
      // A comma must be followed by another argument, so a trailing one, as in "[A, B],", is
      // refused.
      if (rest.empty()) return std::nullopt;
    }
  }
  if (arguments.size() != count) return std::nullopt;
  return arguments;
}

std::optional<TypeRef> ParseAssemblyQualifiedName(std::string_view name) {
  const std::size_t separator = FindTopLevelSeparator(name);
  if (separator == std::string_view::npos || separator == 0) return std::nullopt;
  const std::string_view typeName = name.substr(0, separator);
  const std::string_view library = name.substr(separator + 2);
  if (library.empty()) return std::nullopt;
  // The core library is recognised whatever version follows its name. Its types carry no library
  // in the TypeRef, and only they can become String, Object or a primitive: a "System.Int32" from
  // another library stays a class.
  const bool core = library == kCoreLibrary || library.starts_with("mscorlib,");
  if (!core) return TypeRef::Class(std::string(typeName), std::string(library));
  if (typeName == kStringName) return TypeRef::String();
  if (typeName == kObjectName) return TypeRef::Object();
  for (const auto& [type, primitiveName] : kPrimitiveNames) {
    if (typeName == primitiveName) return TypeRef::Of(type);
  }
  return TypeRef::Class(std::string(typeName));
}

bool FitsDeclaredType(const TypeRef& declared, const StoredValue& value) {
  switch (declared.kind) {
    case TypeRef::Kind::Primitive:
      // The type must match exactly, with no widening: an Int32 value does not fit an Int64 slot.
      // Null never fits a primitive slot.
      return IsPrimitiveValue(value) && PrimitiveTypeOf(value) == declared.primitive;
    case TypeRef::Kind::String:
      return value.IsNull() || value.Is<std::string>();
    case TypeRef::Kind::Object:
      return true;
    case TypeRef::Kind::Class:
      return value.IsNull() || value.Is<Record>() || value.Is<List>() || value.Is<Dictionary>() ||
             value.Is<EnumValue>();
  }
  return false;
}

std::string KeyFingerprint(const StoredValue& key) {
  if (const auto* text = key.TryGet<std::string>()) return "s" + *text;
  // The first byte holds the type code, which keeps an Int32 1 apart from an Int64 1. Primitive
  // codes end at 16, so none can equal the 's' that starts a text key.
  std::string fingerprint(1, static_cast<char>(PrimitiveTypeOf(key)));
  if (const auto* number = key.TryGet<Decimal>()) return fingerprint + number->text;
  if (const auto* date = key.TryGet<DateTime>()) {
    return fingerprint + std::to_string(date->ticks) + "/" + std::to_string(static_cast<int>(date->kind));
  }
  if (const auto* span = key.TryGet<TimeSpan>()) return fingerprint + std::to_string(span->ticks);
  std::visit(
      [&](const auto& alternative) {
        using T = std::decay_t<decltype(alternative)>;
        if constexpr (std::is_arithmetic_v<T>) {
          char raw[sizeof(T)];
          std::memcpy(raw, &alternative, sizeof(T));
          // The bytes are copied in the host's own order, which is enough for comparing keys in
          // memory but makes the fingerprint unfit for storing.
          fingerprint.append(raw, sizeof(T));
        }
      },
      key.value);
  return fingerprint;
}

std::int32_t BucketCountAfterAdding(std::int32_t hashSize, std::size_t count) {
  // A dictionary stored without buckets grows like a new one.
  if (hashSize <= 0) return GrowthBucketCount(count);
  std::int64_t size = hashSize;
  // Adding grows the buckets whenever the entries fill them, as StoredValues::Set does.
  while (size < static_cast<std::int64_t>(count)) {
    // Doubling is done in 64 bits and capped before the cast, so it cannot overflow. From 3
    // buckets with 10 entries, the first step asks for a prime of at least 6.
    const std::int32_t next = DictionaryPrime(static_cast<std::int32_t>(std::min<std::int64_t>(2 * size, 0x7FEFFFFD)));
    // At the cap the prime may no longer exceed the present size; without this break the loop
    // would never end.
    if (next <= size) break;
    size = next;
  }
  return static_cast<std::int32_t>(size);
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= text.size()) {
      std::uint64_t chunk;
      std::memcpy(&chunk, text.data() + i, sizeof(chunk));
      // A set high bit in one of the eight bytes means non-ASCII, whatever the host's byte order.
      // The code below then handles one character before the fast loop is tried again.
      if ((chunk & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i >= text.size()) break;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xe0) == 0xc0) {
      length = 2;
      codePoint = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      codePoint = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a character cut off at the end of the
    // text is refused without reading past it.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3f);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length and holds the smallest code point that needs it. C3
    // A9 gives 0xE9 and passes, while C0 80 gives 0, below 0x80, and is refused as overlong.
    // Surrogates have no UTF-8 form.
    if (codePoint < kMinimum[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool IsValidDecimalText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  // Digits are required on both sides of a point: "-", ".5" and "5." all fail, while "0.5" passes.
  if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return false;
  for (const char c : whole) {
    if (c < '0' || c > '9') return false;
  }
  for (const char c : fraction) {
    if (c < '0' || c > '9') return false;
  }
  constexpr std::string_view kLargest = "79228162514264337593543950335";
  if (whole.size() + fraction.size() > kLargest.size() || fraction.size() > 28) return false;
  // A whole part of 29 digits leaves no room for a fraction after the length check above. Both
  // texts then have equal length, so comparing them as text orders them as numbers.
  return whole.size() < kLargest.size() || whole <= kLargest;
}

}  // namespace QuillmoorGames::KordinModule::detail
