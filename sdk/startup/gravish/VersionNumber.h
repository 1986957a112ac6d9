#pragma once
// VersionNumber: an application version of two to four dot-separated non-negative integer
// components ("1.4", "1.4.0", "2.0.1.7"), compared component by component as numbers, a missing
// component ranking below 0:
//
//   VersionNumber::Parse("1.10") > VersionNumber::Parse("1.9")     // 10 > 9
//   VersionNumber::Parse("1.2.0") > VersionNumber::Parse("1.2")    // 0 above a missing component
//
// Parse takes the whole text or nothing: no signs, no letters ("1.4-beta"), no empty components
// ("1..4", "1.4."), no component beyond a 32-bit int. Blanks around the whole text are allowed,
// since remote values are typed by hand; blanks inside are not.

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace QuillmoorGames::GravishModule {

class VersionNumber {
 public:
  // The version in `text`, or none when it is not one.
  static std::optional<VersionNumber> Parse(std::string_view text);

  // The number of components, 2 to 4.
  int componentCount() const { return count_; }
  // Component `index` (0 = major), -1 when the version has fewer.
  int component(int index) const { return index < count_ ? components_[static_cast<std::size_t>(index)] : -1; }

  // Dotted text of the components as parsed ("1.04" gives "1.4").
  std::string ToString() const;

  friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b);
  friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return (a <=> b) == 0; }

 private:
  VersionNumber() = default;

  std::array<int, 4> components_{};
  int count_ = 0;
};

}  // namespace QuillmoorGames::GravishModule
