/*
 * Splits an additional-consent string at '~' into its parts and each id list at '.', then derives
 * two views of the ids. The consented ids are kept as text and also read as numbers; the disclosed
 * ids are reduced to those not consented. Malformed ids never fail the read: only the number of
 * parts can leave it without a value.
 */
#include "sdk/consent/tcf/AdditionalConsent.h"

#include <algorithm>
#include <charconv>

namespace QuillmoorGames::DataUsageConsent {

namespace {

// Empty pieces are kept, so "2~~dv.9" still counts as three parts, and an empty text gives one
// empty part. The pieces are views into the caller's text; Ids copies what outlives the call.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> Ids(std::string_view list) {
  std::vector<std::string> ids;
  for (std::string_view id : Split(list, '.')) {
    if (!id.empty()) ids.emplace_back(id);
  }
  return ids;
}

constexpr std::string_view kDisclosedPrefix = "dv.";

}  // namespace

AdditionalConsentRead ReadAdditionalConsent(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, '~');
  if (parts.size() < 2 || parts.size() > 3) return {};
  AdditionalConsent read;
  read.version = std::string(parts[0]);
  std::vector<std::string> disclosed;
  if (parts.size() == 3) {
    read.consented = Ids(parts[1]);
    // The third part is written "dv." and the ids; one too short for that discloses nothing.
    if (parts[2].size() >= kDisclosedPrefix.size()) disclosed = Ids(parts[2].substr(kDisclosedPrefix.size()));
  } else if (parts[1].starts_with(kDisclosedPrefix)) {
    // With two parts, "2~dv.9.21" discloses 9 and 21, while "2~1.35" gives neither consented nor
    // disclosed ids.
    disclosed = Ids(parts[1].substr(kDisclosedPrefix.size()));
  }
  for (const std::string& id : read.consented) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // from_chars stops at the first character that is no digit, so "12a" must also be caught by
    // the end check. Numbers beyond 64 bits set the error.
    if (error != std::errc() || end != id.data() + id.size()) continue;
    // Distinct by number: "7.007" gives one 7 here, while consented keeps both texts.
    if (std::find(read.atpIds.begin(), read.atpIds.end(), number) == read.atpIds.end()) read.atpIds.push_back(number);
  }
  for (std::string& id : disclosed) {
    // Compared as text, so a disclosed "07" stays although "7" is consented.
    if (std::find(read.consented.begin(), read.consented.end(), id) == read.consented.end()) {
      read.disclosedOnly.push_back(std::move(id));
    }
  }
  return {std::move(read)};
}

}  // namespace QuillmoorGames::DataUsageConsent
