/*
 * Converts a module default into the C++ type a provider call takes. A default of the wrong form
 * throws std::invalid_argument, and NarrowToInt32 throws std::out_of_range for a number that does
 * not fit. NumberOf falls back on WholeNumberOf, so a whole-number default can serve a
 * floating-point key, but not the reverse.
 */
#include "sdk/remoteconfig/services/detail/ProviderValues.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "sdk/remoteconfig/CavishUtility.h"

namespace QuillmoorGames::CavishModule::Services::detail {

using KordinModule::StoredValue;

namespace {

// Builds the exception and leaves the throw to the caller. An Int32 default of 5 asked for as a
// flag reads "the default 5 (Int32) is not a bool".
std::invalid_argument NotA(std::string_view what, const StoredValue& value) {
  return std::invalid_argument("the default " + CavishUtility::ToText(value) + " (" + CavishUtility::FormName(value) +
                               ") is not " + std::string(what));
}

}  // namespace

std::int64_t WholeNumberOf(const StoredValue& value) {
  return std::visit(
      [&value](const auto& held) -> std::int64_t {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, KordinModule::EnumValue>) {
          return held.value;
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
          if constexpr (std::is_same_v<T, std::uint64_t>) {
            // Of the integer forms only UInt64 can exceed the result type: 9223372036854775808
            // throws here, where the cast would turn it negative.
            if (held > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) throw NotA("a long", value);
          }
          return static_cast<std::int64_t>(held);
        } else {
          throw NotA("a whole number", value);
        }
      },
      value.value);
}

double NumberOf(const StoredValue& value) {
  // The floating-point forms are tried first because WholeNumberOf refuses them.
  if (const float* number = value.TryGet<float>()) return *number;
  if (const double* number = value.TryGet<double>()) return *number;
  try {
    return static_cast<double>(WholeNumberOf(value));
  } catch (const std::invalid_argument&) {
    // Replaces the inner message, which would ask for a whole number where a fraction is welcome
    // too.
    throw NotA("a number", value);
  }
}

bool FlagOf(const StoredValue& value) {
  // Numbers and text are not converted: an Int32 1 throws just as the text "true" does.
  if (const bool* flag = value.TryGet<bool>()) return *flag;
  throw NotA("a bool", value);
}

std::int32_t NarrowToInt32(std::int64_t number, std::string_view key) {
  // Both limits are allowed: 2147483647 passes and 2147483648 throws.
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range(std::to_string(number) + " of " + std::string(key) + " is beyond 32 bits");
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace QuillmoorGames::CavishModule::Services::detail
