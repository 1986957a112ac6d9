#pragma once
// Base64 text of a blob for the stored-preference form of a store: the standard alphabet with "="
// padding, on one line.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/storage/CodecResult.h"

namespace QuillmoorGames::KordinModule {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);

// The bytes of `text`; an error for anything but whole groups of four characters of the standard
// alphabet, with "=" padding only at the end. Empty text gives no bytes.
CodecResult<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace QuillmoorGames::KordinModule
