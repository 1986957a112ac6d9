#pragma once
// Writes TCF v2 core strings bit by bit for tests, field by field in the order of the format, so a
// test states exactly what the string holds (and can break it on purpose).
//
//   std::string text = TcStringBuilder().Header().Purposes({1, 3}, {2}).BitField(755, {755}).Ranges(10, {}).Text();

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QuillmoorGames::DataUsageConsent::testing {

class TcStringBuilder {
 public:
  TcStringBuilder& Bits(std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
    return *this;
  }
  TcStringBuilder& Letters(const char* two) { return Bits(std::uint64_t(two[0] - 'A'), 6).Bits(std::uint64_t(two[1] - 'A'), 6); }
  TcStringBuilder& Set(const std::vector<int>& numbers, int count) {
    for (int i = 1; i <= count; ++i) bits_.push_back(Has(numbers, i));
    return *this;
  }

  // Version to PurposeOneTreatment's neighbours: every field before the purposes.
  TcStringBuilder& Header(int version = 2) {
    return Bits(std::uint64_t(version), 6)
        .Bits(16'000'000'000ULL, 36)  // created, deciseconds
        .Bits(16'000'000'001ULL, 36)  // last updated
        .Bits(7, 12)                  // CMP id
        .Bits(3, 12)                  // CMP version
        .Bits(1, 6)                   // consent screen
        .Letters("EN")
        .Bits(150, 12)  // vendor list version
        .Bits(4, 6)     // policy version
        .Bits(0, 1)
        .Bits(0, 1)
        .Set({1}, 12);  // special feature opt-ins
  }
  // The two purpose lists, purpose one treatment and the publisher's country.
  TcStringBuilder& Purposes(const std::vector<int>& consented, const std::vector<int>& legitimateInterest) {
    return Set(consented, 24).Set(legitimateInterest, 24).Bits(0, 1).Letters("DE");
  }
  // A vendor section as a bit field.
  TcStringBuilder& BitField(int maxVendorId, const std::vector<int>& vendors) {
    return Bits(std::uint64_t(maxVendorId), 16).Bits(0, 1).Set(vendors, maxVendorId);
  }
  // A vendor section as entries: {first, last}, a single id when first == last.
  TcStringBuilder& Ranges(int maxVendorId, const std::vector<std::pair<int, int>>& entries) {
    Bits(std::uint64_t(maxVendorId), 16).Bits(1, 1).Bits(entries.size(), 12);
    for (const auto& [first, last] : entries) {
      if (first == last) {
        Bits(0, 1).Bits(std::uint64_t(first), 16);
      } else {
        Bits(1, 1).Bits(std::uint64_t(first), 16).Bits(std::uint64_t(last), 16);
      }
    }
    return *this;
  }

  // base64url without padding; the last character's unused bits are zero.
  std::string Text() const {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    for (std::size_t at = 0; at < bits_.size(); at += 6) {
      int sextet = 0;
      for (std::size_t i = 0; i < 6; ++i) sextet = (sextet << 1) | (at + i < bits_.size() && bits_[at + i] ? 1 : 0);
      text.push_back(kAlphabet[sextet]);
    }
    return text;
  }

 private:
  static bool Has(const std::vector<int>& numbers, int number) {
    for (int n : numbers) {
      if (n == number) return true;
    }
    return false;
  }
  std::vector<bool> bits_;
};

}  // namespace QuillmoorGames::DataUsageConsent::testing
