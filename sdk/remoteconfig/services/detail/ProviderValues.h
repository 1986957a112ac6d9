#pragma once
// What both remote-configuration providers do with the module's default values and the vendors'
// numbers: read a default in the form a vendor call takes, and narrow a vendor's 64-bit number to
// a 32-bit field. Each throws std::invalid_argument or std::out_of_range, which the module logs
// as a value it could not update.

#include <cstdint>
#include <string_view>

#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::CavishModule::Services::detail {

// A whole number or an enum value as a 64-bit integer.
std::int64_t WholeNumberOf(const KordinModule::StoredValue& value);
// Any number as a 64-bit float.
double NumberOf(const KordinModule::StoredValue& value);
bool FlagOf(const KordinModule::StoredValue& value);
// `number` as an Int32; out_of_range beyond 32 bits.
std::int32_t NarrowToInt32(std::int64_t number, std::string_view key);

}  // namespace QuillmoorGames::CavishModule::Services::detail
