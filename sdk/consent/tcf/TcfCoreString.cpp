/*
 * Decodes the core segment of a TC string into a TcfCoreString, or gives the reason why it can't.
 * DecodeTcString first checks every character, then pulls the fields one after another from a
 * single BitReader, whose position is the only state the helpers share. Fields have no markers, so
 * widths and order must match the format exactly: one wrong width shifts everything after it. The
 * helpers throw Unreadable on bad data, and DecodeTcString turns that into the error text.
 */
#include "sdk/consent/tcf/TcfCoreString.h"

#include <array>
#include <stdexcept>

namespace QuillmoorGames::DataUsageConsent {

namespace {

constexpr int kVersion = 2;

// The 6-bit value of a base64url character; -1 for any other.
constexpr std::array<std::int8_t, 256> Base64UrlValues() {
  std::array<std::int8_t, 256> values{};
  for (auto& value : values) value = -1;
  // Upper case gives 0 to 25, lower case 26 to 51 and the digits 52 to 61.
  for (int i = 0; i < 26; ++i) {
    values[std::size_t('A' + i)] = std::int8_t(i);
    values[std::size_t('a' + i)] = std::int8_t(26 + i);
  }
  for (int i = 0; i < 10; ++i) values[std::size_t('0' + i)] = std::int8_t(52 + i);
  values[std::size_t('-')] = 62;
  values[std::size_t('_')] = 63;
  return values;
}
constexpr std::array<std::int8_t, 256> kBase64Url = Base64UrlValues();

// Lets a nested reader give up from any depth; DecodeTcString catches it, so it does not leave
// this file.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads bits, most significant first, from a base64url text of 6 bits a character.
class BitReader {
 public:
  explicit BitReader(std::string_view text) : text_(text) {}

  // Needs a text already checked as base64url: a foreign character has the value -1 and would read
  // as six one bits. The length check comes first, so neither the index into the text nor
  // available() can run past the end.
  std::uint64_t Read(int bits, const char* field) {
    if (std::size_t(bits) > available()) throw Unreadable(std::string("it is cut short in ") + field);
    std::uint64_t value = 0;
    for (int i = 0; i < bits; ++i) {
      const std::size_t at = position_ + std::size_t(i);
      const int sextet = kBase64Url[static_cast<unsigned char>(text_[at / 6])];
      // The first bit of a character is its highest, hence the shift by 5 down to 0. 'C' has the
      // value 2, bits 000010, so a string starting with 'C' reads as version 2.
      value = (value << 1) | std::uint64_t((sextet >> (5 - int(at % 6))) & 1);
    }
    position_ += std::size_t(bits);
    return value;
  }
  bool ReadBit(const char* field) { return Read(1, field) != 0; }
  std::size_t available() const { return text_.size() * 6 - position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Two letters A to Z, 6 bits each (0 is A).
std::string ReadLetters(BitReader& reader, const char* field) {
  std::string letters;
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t letter = reader.Read(6, field);
    // Six bits reach 63, but only 0 to 25 are letters: 4 and 13 give "EN", while 26 is refused.
    if (letter > 25) throw Unreadable(std::string(field) + " holds " + std::to_string(letter) + ", which is no letter");
    letters.push_back(char('A' + letter));
  }
  return letters;
}

// A section is a 16-bit maximum id, one flag bit, then either one bit per id or a 12-bit count of
// entries. It must be read to its exact end, since the next section starts there.
VendorSet ReadVendorSection(BitReader& reader, const char* name) {
  const int maxVendorId = int(reader.Read(16, name));
  VendorSet vendors(maxVendorId);
  if (!reader.ReadBit(name)) {
    // Checked as a whole, so a short string fails before the loop and not in the middle of it.
    if (std::size_t(maxVendorId) > reader.available()) throw Unreadable(std::string("it is cut short in ") + name);
    for (int id = 1; id <= maxVendorId; ++id) {
      if (reader.ReadBit(name)) vendors.Add(id);
    }
    return vendors;
  }
  const int entries = int(reader.Read(12, name));
  for (int entry = 0; entry < entries; ++entry) {
    const bool isRange = reader.ReadBit(name);
    const int first = int(reader.Read(16, name));
    // An entry takes 17 bits for a single id or 33 for a range; a single id is handled as a range
    // of itself. The flag 1 with 2 and 5 adds the ids 2 to 5.
    const int last = isRange ? int(reader.Read(16, name)) : first;
    // AddRange checks nothing itself. These three checks keep its precondition: an id of 0 would
    // wrap around below bit 0, and one beyond the maximum could write past the words.
    if (first == 0) throw Unreadable(std::string("vendor id 0 in ") + name);
    if (last < first) {
      throw Unreadable(std::string("the range ") + std::to_string(first) + "-" + std::to_string(last) + " in " + name +
                       " ends before it starts");
    }
    if (last > maxVendorId) {
      throw Unreadable(std::string("vendor ") + std::to_string(last) + " in " + name + " is beyond its maximum vendor id " +
                       std::to_string(maxVendorId));
    }
    vendors.AddRange(first, last);
  }
  return vendors;
}

template <std::size_t N>
std::bitset<N> ReadBits(BitReader& reader, const char* field) {
  std::bitset<N> bits;
  const std::uint64_t value = reader.Read(int(N), field);
  // The first bit read belongs to number 1 but is the highest of value, so the order is reversed:
  // for 12 bits, 2049 (100000000001) sets bits 0 and 11, the features 1 and 12.
  for (std::size_t i = 0; i < N; ++i) bits[i] = ((value >> (N - 1 - i)) & 1) != 0;
  return bits;
}

template <std::size_t N>
nlohmann::json Numbers(const std::bitset<N>& bits) {
  nlohmann::json numbers = nlohmann::json::array();
  for (std::size_t i = 0; i < N; ++i) {
    if (bits[i]) numbers.push_back(i + 1);
  }
  return numbers;
}

}  // namespace

// Rounds up to whole words: a maximum of 64 takes one word, 65 takes two, 0 takes none.
VendorSet::VendorSet(int maxVendorId) : maxVendorId_(maxVendorId), words_((std::size_t(maxVendorId) + 63) / 64) {}

bool VendorSet::Contains(int vendorId) const {
  // Also covers a default-made set, which has the maximum 0 and no words to index.
  if (vendorId < 1 || vendorId > maxVendorId_) return false;
  const std::size_t bit = std::size_t(vendorId - 1);
  return ((words_[bit / 64] >> (bit % 64)) & 1) != 0;
}

// Works a word at a time, so wide ranges stay cheap. For 60 to 130 it sets 5 bits at the top of
// word 0, all 64 of word 1 and the lowest 2 of word 2. Overlapping ranges do no harm, as bits are
// only ever set.
void VendorSet::AddRange(int first, int last) {
  std::size_t bit = std::size_t(first - 1);
  const std::size_t end = std::size_t(last);  // one past the last bit
  while (bit < end) {
    const std::size_t inWord = bit % 64;
    const std::size_t count = std::min<std::size_t>(64 - inWord, end - bit);
    // A full word needs its own case, because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t mask = count == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << count) - 1) << inWord;
    words_[bit / 64] |= mask;
    bit += count;
  }
}

std::vector<int> VendorSet::Ids() const {
  std::vector<int> ids;
  for (int id = 1; id <= maxVendorId_; ++id) {
    if (Contains(id)) ids.push_back(id);
  }
  return ids;
}

nlohmann::json TcfCoreString::ToJson() const {
  // The JSON library makes an object of this list because every element is a pair that starts with
  // a string; an element of another shape would turn the whole into an array.
  return {
      {"version", version},
      {"created", created},
      {"lastUpdated", lastUpdated},
      {"cmpId", cmpId},
      {"cmpVersion", cmpVersion},
      {"consentScreen", consentScreen},
      {"consentLanguage", consentLanguage},
      {"vendorListVersion", vendorListVersion},
      {"tcfPolicyVersion", tcfPolicyVersion},
      {"isServiceSpecific", isServiceSpecific},
      {"useNonStandardTexts", useNonStandardTexts},
      {"specialFeatureOptIns", Numbers(specialFeatureOptIns)},
      {"purposesConsent", Numbers(purposesConsent)},
      {"purposesLITransparency", Numbers(purposesLITransparency)},
      {"purposeOneTreatment", purposeOneTreatment},
      {"publisherCC", publisherCC},
      {"vendorConsents", vendorConsents.Ids()},
      {"vendorLegitimateInterests", vendorLegitimateInterests.Ids()},
  };
}

TcfCoreStringRead DecodeTcString(std::string_view text) {
  // Without a '.', find gives npos and the whole text is the core segment. An empty one passes the
  // character check and then fails as cut short in the version.
  const std::string_view core = text.substr(0, text.find('.'));
  for (const char c : core) {
    if (kBase64Url[static_cast<unsigned char>(c)] < 0) {
      return {std::nullopt, std::string("it holds '") + c + "', which is no base64url character"};
    }
  }
  try {
    BitReader reader(core);
    TcfCoreString parsed;
    parsed.version = int(reader.Read(6, "the version"));
    // Checked before anything else is read, since the widths below hold for version 2 only.
    if (parsed.version != kVersion) {
      return {std::nullopt, "its version is " + std::to_string(parsed.version) + ", not 2"};
    }
    // The two times are 36 bits wide, too many for a 32-bit int. The fixed fields from the version
    // to PublisherCC take 213 bits, so the vendor consents start in the middle of a character.
    parsed.created = std::int64_t(reader.Read(36, "Created"));
    parsed.lastUpdated = std::int64_t(reader.Read(36, "LastUpdated"));
    parsed.cmpId = int(reader.Read(12, "CmpId"));
    parsed.cmpVersion = int(reader.Read(12, "CmpVersion"));
    parsed.consentScreen = int(reader.Read(6, "ConsentScreen"));
    parsed.consentLanguage = ReadLetters(reader, "ConsentLanguage");
    parsed.vendorListVersion = int(reader.Read(12, "VendorListVersion"));
    parsed.tcfPolicyVersion = int(reader.Read(6, "TcfPolicyVersion"));
    parsed.isServiceSpecific = reader.ReadBit("IsServiceSpecific");
    parsed.useNonStandardTexts = reader.ReadBit("UseNonStandardTexts");
    parsed.specialFeatureOptIns = ReadBits<12>(reader, "SpecialFeatureOptIns");
    parsed.purposesConsent = ReadBits<24>(reader, "PurposesConsent");
    parsed.purposesLITransparency = ReadBits<24>(reader, "PurposesLITransparency");
    parsed.purposeOneTreatment = reader.ReadBit("PurposeOneTreatment");
    parsed.publisherCC = ReadLetters(reader, "PublisherCC");
    parsed.vendorConsents = ReadVendorSection(reader, "the vendor consents");
    parsed.vendorLegitimateInterests = ReadVendorSection(reader, "the vendor legitimate interests");
    return {std::move(parsed), {}};
  } catch (const Unreadable& error) {
    // The half-filled parse is dropped, so a caller gets either all fields or only the reason.
    return {std::nullopt, error.what()};
  }
}

}  // namespace QuillmoorGames::DataUsageConsent
