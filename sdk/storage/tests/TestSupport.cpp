/*
 * Loads the stored fixtures from the source tree and turns their text listings into StoredValues
 * that a test can compare with decoded ones. Both readers share one path and one binary read, so
 * text arrives with its line endings untouched. The hex helpers convert short byte strings to and
 * from readable form.
 */
#include "sdk/storage/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace QuillmoorGames::KordinModule::testing {
namespace {

std::string FixturePath(const std::string& fileName) {
  return std::string(SNIPER_SOURCE_DIR) + "/sdk/storage/tests/data/stores/" + fileName;
}

}  // namespace

const std::vector<std::string>& FixtureNames() {
  static const std::vector<std::string> names = {"empty", "one-int", "player-data", "mixed", "over-512"};
  return names;
}

Bytes ReadFixture(const std::string& fileName) {
  std::ifstream file(FixturePath(fileName), std::ios::binary);
  // The expectation does not end the test: a missing fixture is reported by name and then read as
  // empty bytes.
  EXPECT_TRUE(file.good()) << "missing fixture " << fileName;
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ReadFixtureText(const std::string& fileName) {
  const Bytes bytes = ReadFixture(fileName);
  return std::string(bytes.begin(), bytes.end());
}

StoredValues ParseExpectedContents(const std::string& text) {
  StoredValues values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    // The search starts at the tab, so a colon within the key is passed over, and later colons
    // stay in the value: "a:b<TAB>String:x:y" gives key "a:b", type "String" and value "x:y".
    const auto colon = line.find(':', tab);
    const std::string key = line.substr(0, tab);
    const std::string type = line.substr(tab + 1, colon - tab - 1);
    const std::string value = line.substr(colon + 1);
    if (type == "Int32") {
      values.Set(key, static_cast<std::int32_t>(std::stol(value)));
    } else if (type == "UInt64") {
      // The unsigned parse covers the upper half of the 64-bit range, where a signed one would
      // throw.
      values.Set(key, static_cast<std::uint64_t>(std::stoull(value)));
    } else if (type == "Double") {
      values.Set(key, std::stod(value));
    } else if (type == "Boolean") {
      values.Set(key, value == "true");
    } else if (type == "String") {
      values.Set(key, value);
    } else if (type == "DateTime") {
      const auto slash = value.find('/');
      const std::string kind = value.substr(slash + 1);
      // Ticks stand before the slash; a kind other than Utc or Local counts as Unspecified.
      values.Set(key, DateTime{std::stoll(value.substr(0, slash)),
                               kind == "Utc"     ? DateTimeKind::Utc
                               : kind == "Local" ? DateTimeKind::Local
                                                 : DateTimeKind::Unspecified});
    } else {
      ADD_FAILURE() << "unknown type in fixture contents: " << type;
    }
  }
  return values;
}

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  // Digits are taken in pairs, and an odd last digit is dropped: "abc" gives the single byte 0xab.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    // High half first, so 0x3f becomes "3f".
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

}  // namespace QuillmoorGames::KordinModule::testing
