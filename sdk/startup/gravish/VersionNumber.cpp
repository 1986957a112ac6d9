/*
 * Turns dotted text into a version and back, and orders two versions. Parse trims the outer blanks
 * once, then cuts the text at each dot and hands the pieces to ParseComponent, whose refusal ends
 * the whole parse. Comparison reads through component(), so the -1 it gives for a missing place
 * decides between versions that differ only in length.
 */
#include "sdk/startup/gravish/VersionNumber.h"

#include <charconv>

namespace QuillmoorGames::GravishModule {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One component: digits only, within an int.
std::optional<int> ParseComponent(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The loop above has ruled out signs and letters, so what can still fail here is the range:
  // 2147483647 passes and 2147483648 is refused.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
  text = Trimmed(text);
  VersionNumber version;
  for (;;) {
    // Checked before the next piece is read, so a fifth component is refused rather than written
    // past the four-element array.
    if (version.count_ == 4) return std::nullopt;
    const std::size_t dot = text.find('.');
    std::optional<int> component = ParseComponent(text.substr(0, dot));
    if (!component) return std::nullopt;
    version.components_[static_cast<std::size_t>(version.count_++)] = *component;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (version.count_ < 2) return std::nullopt;
  return version;
}

std::string VersionNumber::ToString() const {
  std::string text;
  for (int index = 0; index < count_; ++index) {
    if (index > 0) text += '.';
    text += std::to_string(components_[static_cast<std::size_t>(index)]);
  }
  return text;
}

std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
  for (int index = 0; index < 4; ++index) {
    if (auto order = a.component(index) <=> b.component(index); order != 0) return order;
  }
  return std::strong_ordering::equal;
}

}  // namespace QuillmoorGames::GravishModule
