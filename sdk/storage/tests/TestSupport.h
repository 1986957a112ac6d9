#pragma once
// Helpers shared by the storage codec's tests: the stored fixtures and their expected contents.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule::testing {

using Bytes = std::vector<std::uint8_t>;

// The fixture names: each has NAME.nrbf, NAME.kordin, NAME.b64 and NAME.txt.
const std::vector<std::string>& FixtureNames();
Bytes ReadFixture(const std::string& fileName);
std::string ReadFixtureText(const std::string& fileName);

// The contents a NAME.txt lists: "key<TAB>Type:value" a line (DateTime as ticks/Kind).
StoredValues ParseExpectedContents(const std::string& text);

Bytes FromHex(const std::string& hex);
std::string ToHex(const Bytes& bytes);

}  // namespace QuillmoorGames::KordinModule::testing
