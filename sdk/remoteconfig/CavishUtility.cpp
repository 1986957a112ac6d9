/*
 * Converts between a settings field, its cache entry and the JSON or text made from that entry.
 * ExtractValue picks the stored form from the field's kind and parser, and HasFieldForm tests a
 * value against the same choice, so a change to one needs the matching change in the other. Both
 * look at Enum before the parser, so an enum field marked JSON is still stored as a number. The
 * functions keep no state of their own.
 */
#include "sdk/remoteconfig/CavishUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::CavishModule {

using engine::FieldKind;
using engine::Json;
using KordinModule::StoredValue;

namespace {

// An integer of any width counts, and so does an enum value. In C++ bool and char16_t are integral
// types too, so they have to be excluded by name.
bool IsWholeNumber(const StoredValue& value) {
  return std::visit(
      [](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        return (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) ||
               std::is_same_v<T, KordinModule::EnumValue>;
      },
      value.value);
}

}  // namespace

bool CavishUtility::IsBlank(std::string_view key) {
  // all_of is true for an empty range, which makes an empty key blank. The unsigned char parameter
  // keeps bytes above 127 from reaching isspace as negative numbers, which would be undefined
  // behaviour.
  return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string CavishUtility::GetCacheId(std::string_view key, const engine::SettingsAsset& asset,
                                      const engine::Field& field) {
  if (!IsBlank(key)) return std::string(key);
  // A blank key on the field "speed" of the asset "GameConfig" gives "GameConfig_speed". Renaming
  // either one changes the id, so an entry stored under the old id is no longer found by the new
  // one.
  return asset.name() + "_" + field.name();
}

bool CavishUtility::CanHold(const engine::Field& field, Parser parser) {
  if (parser == Parser::JSON) return true;
  switch (field.kind()) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Int64:
    case FieldKind::Float:
    case FieldKind::Double:
    case FieldKind::String:
    case FieldKind::Enum:
      return true;
    default:
      return false;
  }
}

StoredValue CavishUtility::ExtractValue(const engine::SettingsAsset& asset, const engine::Field& field, Parser parser) {
  const Json value = field.Get(asset);
  // An enum whose JSON value is not a number is stored as 0.
  if (field.kind() == FieldKind::Enum) return static_cast<std::int32_t>(value.is_number() ? value.get<std::int64_t>() : 0);
  if (parser == Parser::JSON) return value.dump();
  switch (field.kind()) {
    case FieldKind::Bool:
      return value.get<bool>();
    case FieldKind::Int:
      return static_cast<std::int32_t>(value.get<std::int64_t>());
    case FieldKind::Int64:
      // An unsigned number is read as unsigned and then cast, which keeps its 64 bits:
      // 18446744073709551615 is stored as -1.
      return value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>()) : value.get<std::int64_t>();
    case FieldKind::Float:
      return value.get<float>();
    case FieldKind::Double:
      return value.get<double>();
    case FieldKind::String:
      // A value that is not text, such as a JSON null, is stored as empty text and not as Null, so
      // it still passes HasFieldForm for a String field.
      return value.is_string() ? value.get<std::string>() : std::string();
    default:
      // Kinds that CanHold refuses without the JSON parser end here, and HasFieldForm answers
      // false for them as well.
      return StoredValue();
  }
}

bool CavishUtility::HasFieldForm(const StoredValue& value, const engine::Field& field, Parser parser) {
  if (field.kind() == FieldKind::Enum) return IsWholeNumber(value);
  if (parser == Parser::JSON) return value.IsNull() || value.Is<std::string>();
  switch (field.kind()) {
    case FieldKind::Bool:
      return value.Is<bool>();
    case FieldKind::Int:
      // The width must match exactly: an Int64 holding 5 is refused for an Int field although the
      // number would fit.
      return value.Is<std::int32_t>();
    case FieldKind::Int64:
      return value.Is<std::int64_t>();
    // NaN or an infinity would pass every range check and stall whatever waits or compares on it.
    case FieldKind::Float:
      return value.Is<float>() && std::isfinite(*value.TryGet<float>());
    case FieldKind::Double:
      return value.Is<double>() && std::isfinite(*value.TryGet<double>());
    case FieldKind::String:
      return value.Is<std::string>();
    default:
      return false;
  }
}

Json CavishUtility::ToJson(const StoredValue& value) {
  return std::visit(
      [](const auto& held) -> Json {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_floating_point_v<T>) {
          // Text becomes one JSON string even when it holds JSON itself, as the entry of a
          // JSON-marked field does; it is not parsed here.
          return held;
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char16_t>) {
          return held;
        } else if constexpr (std::is_same_v<T, KordinModule::EnumValue>) {
          return held.value;
        } else {
          // A form without a branch above, char16_t included, becomes null just as Null itself
          // does.
          return nullptr;
        }
      },
      value.value);
}

std::string CavishUtility::ToText(const StoredValue& value) {
  return std::visit(
      [&value](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T> ||
                             (std::is_integral_v<T> && !std::is_same_v<T, char16_t>)) {
          return Utilities::Format("{0}", held);
        } else if constexpr (std::is_same_v<T, KordinModule::EnumValue>) {
          return Utilities::Format("{0}", held.value);
        } else if constexpr (std::is_same_v<T, KordinModule::Null>) {
          return "null";
        } else {
          // A form not covered above shows only its name in parentheses, for example "(List)", and
          // not its content.
          return std::string("(").append(FormName(value)).append(")");
        }
      },
      value.value);
}

std::string CavishUtility::FormName(const StoredValue& value) {
  // Indexed by the position of the held alternative, so the names must stay in the order of
  // StoredValue::Variant. The assertion below catches a changed count, but not two alternatives
  // that trade places.
  static constexpr const char* names[] = {"Null",   "Boolean", "Byte",    "SByte",  "Char",     "Int16",
                                          "UInt16", "Int32",   "UInt32",  "Int64",  "UInt64",   "Single",
                                          "Double", "Decimal", "DateTime", "TimeSpan", "String", "Enum",
                                          "Record", "List",    "Dictionary"};
  static_assert(std::size(names) == std::variant_size_v<StoredValue::Variant>);
  return names[value.value.index()];
}

}  // namespace QuillmoorGames::CavishModule
