#pragma once
// The core segment of an IAB TCF v2 consent string (the "TC string"): the header, the purposes the
// user consented to or did not object to, and the vendors with consent or legitimate interest.
//
//   TcfCoreStringRead read = DecodeTcString(text);
//   if (!read.value) log.Error("... " + read.error);
//   bool ok = read.value->vendorConsents.Contains(755) && read.value->IsPurposeConsented(1);
//
// The string is base64url without padding; segments after the first '.' (disclosed vendors,
// publisher purposes) are ignored, and so are the core segment's publisher restrictions after the
// two vendor sections. A vendor section is a bit field over vendor ids 1 to its maximum id, or a
// list of single ids and ranges. A string that can't be read gives no value and says why: a
// character outside base64url, a version other than 2, a string cut short, a language or country
// code that is no two letters, a vendor id of 0, a range that ends before it starts or goes beyond
// the section's maximum vendor id.
//
// Vendor ids are 16 bits, so a section never holds more than 65535 bits of vendors.
// No dependency but the standard library and the JSON writer: a fuzz target builds it alone.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace QuillmoorGames::DataUsageConsent {

// A set of vendor ids 1..maxVendorId().
class VendorSet {
 public:
  VendorSet() = default;
  explicit VendorSet(int maxVendorId);

  int maxVendorId() const { return maxVendorId_; }
  bool Contains(int vendorId) const;
  // Adds the ids first..last (1 <= first <= last <= maxVendorId()).
  void AddRange(int first, int last);
  void Add(int vendorId) { AddRange(vendorId, vendorId); }
  // The ids in the set, ascending.
  std::vector<int> Ids() const;

 private:
  int maxVendorId_ = 0;
  std::vector<std::uint64_t> words_;  // bit (id - 1)
};

struct TcfCoreString {
  int version = 2;
  std::int64_t created = 0;      // deciseconds since 1970-01-01 UTC
  std::int64_t lastUpdated = 0;  // deciseconds since 1970-01-01 UTC
  int cmpId = 0;
  int cmpVersion = 0;
  int consentScreen = 0;
  std::string consentLanguage;  // two letters, "EN"
  int vendorListVersion = 0;
  int tcfPolicyVersion = 0;
  bool isServiceSpecific = false;
  bool useNonStandardTexts = false;
  std::bitset<12> specialFeatureOptIns;  // bit (feature - 1)
  std::bitset<24> purposesConsent;       // bit (purpose - 1)
  std::bitset<24> purposesLITransparency;
  bool purposeOneTreatment = false;
  std::string publisherCC;  // two letters
  VendorSet vendorConsents;
  VendorSet vendorLegitimateInterests;

  bool IsPurposeConsented(int purpose) const { return InRange(purpose) && purposesConsent.test(std::size_t(purpose - 1)); }
  bool IsPurposeLegitimateInterest(int purpose) const {
    return InRange(purpose) && purposesLITransparency.test(std::size_t(purpose - 1));
  }
  // Every field, the purpose and vendor lists as id arrays.
  nlohmann::json ToJson() const;

 private:
  static bool InRange(int purpose) { return purpose >= 1 && purpose <= 24; }
};

struct TcfCoreStringRead {
  std::optional<TcfCoreString> value;
  std::string error;  // why there is no value
};

TcfCoreStringRead DecodeTcString(std::string_view text);

}  // namespace QuillmoorGames::DataUsageConsent
