#pragma once
// Google's additional-consent string: "<version>~<consented ids>~dv.<disclosed ids>", ids joined
// with '.', for example "2~1.35.41~dv.9.21". A string of two parts is "<version>~dv.<disclosed>"
// (or a second part that says nothing) and consents to no id.
//
//   AdditionalConsentRead read = ReadAdditionalConsent("2~1.35.41~dv.9.21");
//   read.value->atpIds;         // 1, 35, 41
//   read.value->disclosedOnly;  // "9", "21"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillmoorGames::DataUsageConsent {

struct AdditionalConsent {
  std::string version;
  // The consented ids as written (empty ones left out).
  std::vector<std::string> consented;
  // The disclosed ids that are not also consented, as written.
  std::vector<std::string> disclosedOnly;
  // Each distinct consented id that reads as an unsigned 64-bit number, in order of first
  // appearance; the others are left out without a word.
  std::vector<std::uint64_t> atpIds;
};

struct AdditionalConsentRead {
  // None when the string has fewer than 2 or more than 3 parts.
  std::optional<AdditionalConsent> value;
};

// A third part shorter than "dv." discloses nothing.
AdditionalConsentRead ReadAdditionalConsent(std::string_view text);

}  // namespace QuillmoorGames::DataUsageConsent
