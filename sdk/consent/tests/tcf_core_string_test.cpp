/*
 * Builds consent strings bit by bit, decodes them and compares the fields, the vendor sets and the
 * error texts. TcStringBuilder appends sections in call order: header, purposes, vendor consents,
 * then vendor legitimate interests, each vendor section as a bit field or as ranges.
 * DecodeTcString gives back either a value or an error, so a test looks at the value before it
 * reads any field. Two further sources stand beside the builder: a string from a platform's own
 * encoder and the fuzz target's seed files.
 */
#include "sdk/consent/tcf/TcfCoreString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/consent/tcf/AdditionalConsent.h"
#include "sdk/consent/tests/TcStringBuilder.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

using testing::TcStringBuilder;

// Used both to build the strings and to work out the expected answers. Purpose 7 is also among the
// legitimate interests, so a mix-up of the two sets would show.
const std::vector<int> kPurposes = {1, 3, 4, 7, 9, 10};

TEST(TcfCoreString, BothVendorFormsGiveTheSameMembers) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The cases encode the same ids in different ways. A single id is a range with equal ends, such
  // as 8 to 8. The last case gives the second section a maximum of 40 instead of 755, as each
  // section carries its own.
  const Case cases[] = {
      {"bit fields",
       TcStringBuilder().Header().Purposes(kPurposes, {2, 7}).BitField(755, {8, 21, 755}).BitField(755, {21, 40}).Text()},
      {"ranges",
       TcStringBuilder().Header().Purposes(kPurposes, {2, 7}).Ranges(755, {{8, 8}, {21, 21}, {755, 755}})
           .Ranges(755, {{21, 21}, {40, 40}}).Text()},
      {"later segments and the publisher restrictions ignored",
       TcStringBuilder().Header().Purposes(kPurposes, {2, 7}).Ranges(755, {{8, 8}, {21, 21}, {755, 755}})
               .BitField(40, {21, 40}).Bits(1, 12).Bits(0x5A5, 11).Text() +
           ".IFukWSQgAIQwgI0QEByFAAAAeIAACAIAAAAQAIAgEAACEAAAAAgAQBAAAAAAAGBAAgAAAAAAAAFAAECAAAgAAQARAEQAAAAAJAAIAAgAAAYQEAAAQmAgBC3ZAYzUw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TcfCoreStringRead read = DecodeTcString(c.text);
    // Ends the test with the decoder's reason, because the next line dereferences the value.
    ASSERT_TRUE(read.value) << read.error;
    const TcfCoreString& tc = *read.value;
    EXPECT_EQ(tc.version, 2);
    EXPECT_EQ(tc.created, 16'000'000'000);
    EXPECT_EQ(tc.cmpId, 7);
    EXPECT_EQ(tc.consentLanguage, "EN");
    EXPECT_EQ(tc.vendorListVersion, 150);
    EXPECT_EQ(tc.publisherCC, "DE");
    EXPECT_EQ(tc.vendorConsents.Ids(), (std::vector<int>{8, 21, 755}));
    EXPECT_EQ(tc.vendorLegitimateInterests.Ids(), (std::vector<int>{21, 40}));
    // 0 and 25 lie just outside the format's purposes 1 to 24 and must answer false.
    for (int purpose = 0; purpose <= 25; ++purpose) {
      const bool consented = std::find(kPurposes.begin(), kPurposes.end(), purpose) != kPurposes.end();
      EXPECT_EQ(tc.IsPurposeConsented(purpose), consented) << purpose;
      EXPECT_EQ(tc.IsPurposeLegitimateInterest(purpose), purpose == 2 || purpose == 7) << purpose;
    }
    // Ids outside 1 to 755 are simply not contained; asking for one, even a negative one, is
    // allowed.
    EXPECT_FALSE(tc.vendorConsents.Contains(0));
    EXPECT_FALSE(tc.vendorConsents.Contains(756));
    EXPECT_FALSE(tc.vendorConsents.Contains(-1));
  }
}

TEST(TcfCoreString, EdgesOfTheVendorSections) {
  // No vendors at all: a maximum vendor id of 0, in either form.
  TcfCoreStringRead none = DecodeTcString(TcStringBuilder().Header().Purposes({1}, {}).BitField(0, {}).Ranges(0, {}).Text());
  ASSERT_TRUE(none.value) << none.error;
  EXPECT_EQ(none.value->vendorConsents.maxVendorId(), 0);
  EXPECT_FALSE(none.value->vendorConsents.Contains(1));

  // A range up to the maximum id, across word boundaries, and the largest id there is.
  TcfCoreStringRead wide = DecodeTcString(
      TcStringBuilder().Header().Purposes({1}, {}).Ranges(65535, {{60, 200}, {65535, 65535}}).Ranges(300, {{1, 300}}).Text());
  ASSERT_TRUE(wide.value) << wide.error;
  const VendorSet& consents = wide.value->vendorConsents;
  // Both ends of the range 60 to 200 count, and their neighbours 59 and 201 stay out. 64 and 128
  // test the places where a 64-bit word would begin.
  EXPECT_FALSE(consents.Contains(59));
  EXPECT_TRUE(consents.Contains(60));
  EXPECT_TRUE(consents.Contains(64));
  EXPECT_TRUE(consents.Contains(128));
  EXPECT_TRUE(consents.Contains(200));
  EXPECT_FALSE(consents.Contains(201));
  EXPECT_TRUE(consents.Contains(65535));
  // One range entry, 1 to 300, expands to 300 separate ids.
  EXPECT_EQ(wide.value->vendorLegitimateInterests.Ids().size(), 300u);
}

TEST(TcfCoreString, AStringMadeByAConsentPlatformReads) {
  // Written by a platform's own encoder: no vendors, its last character only partly used.
  const TcfCoreStringRead read = DecodeTcString("CPXxRfAPXxRfAAfKABENB-CgAAAAAAAAAAYgAAAAAAAA");
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_EQ(read.value->created, 16'504'920'000);  // 2022-04-20, in deciseconds
  EXPECT_EQ(read.value->cmpId, 31);
  EXPECT_EQ(read.value->cmpVersion, 640);
  EXPECT_EQ(read.value->consentLanguage, "EN");
  EXPECT_EQ(read.value->vendorListVersion, 126);
  EXPECT_EQ(read.value->tcfPolicyVersion, 2);
  EXPECT_TRUE(read.value->isServiceSpecific);
  EXPECT_EQ(read.value->publisherCC, "DE");
  EXPECT_EQ(read.value->vendorConsents.maxVendorId(), 0);
}

TEST(TcfCoreString, AStringThatCantBeReadSaysWhy) {
  // A readable string that several cases below damage. A character carries 6 bits, so its first 10
  // hold 60: version (6) and creation time (36) fit, but the next 36-bit time does not. The first
  // 38 hold 228 bits, which run out in the vendor consents.
  const std::string good = TcStringBuilder().Header().Purposes({1}, {}).BitField(10, {3}).BitField(10, {}).Text();
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // The padding case appends to a string that is otherwise complete, so characters past the last
  // needed bit are checked too. A language letter is a 6-bit number with A as 0 and Z as 25, which
  // is why 63 is refused. For a range that runs too far, the message names its end: 90 to 101 with
  // a maximum of 100 reports 101.
  const Case cases[] = {
      {"empty", "", "it is cut short in the version"},
      {"padding", good + "==", "it holds '=', which is no base64url character"},
      {"plain base64", "CPX+RfA", "it holds '+', which is no base64url character"},
      {"a space", "CPX RfA", "it holds ' ', which is no base64url character"},
      {"a language code beyond Z (found by the fuzzer)", "COAAAAAAAAAAAAA__________________AAAAAAAAAAAAAYgAFAAAAAAAAAA",
       "ConsentLanguage holds 63, which is no letter"},
      {"version 1", TcStringBuilder().Header(1).Purposes({1}, {}).BitField(1, {}).BitField(1, {}).Text(),
       "its version is 1, not 2"},
      {"cut in the header", good.substr(0, 10), "it is cut short in LastUpdated"},
      {"cut in the vendor bit field", good.substr(0, 38), "it is cut short in the vendor consents"},
      {"no legitimate interest section", TcStringBuilder().Header().Purposes({1}, {}).BitField(10, {3}).Text(),
       "it is cut short in the vendor legitimate interests"},
      {"a range beyond the maximum",
       TcStringBuilder().Header().Purposes({1}, {}).Ranges(100, {{90, 101}}).BitField(1, {}).Text(),
       "vendor 101 in the vendor consents is beyond its maximum vendor id 100"},
      {"a single id beyond the maximum",
       TcStringBuilder().Header().Purposes({1}, {}).BitField(1, {}).Ranges(5, {{6, 6}}).Text(),
       "vendor 6 in the vendor legitimate interests is beyond its maximum vendor id 5"},
      {"a range backwards", TcStringBuilder().Header().Purposes({1}, {}).Ranges(100, {{50, 40}}).BitField(1, {}).Text(),
       "the range 50-40 in the vendor consents ends before it starts"},
      {"vendor id 0", TcStringBuilder().Header().Purposes({1}, {}).Ranges(100, {{0, 0}}).BitField(1, {}).Text(),
       "vendor id 0 in the vendor consents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TcfCoreStringRead read = DecodeTcString(c.text);
    EXPECT_FALSE(read.value);
    // The whole message is compared, so a change to the decoder's wording must be made in the
    // table as well.
    EXPECT_EQ(read.error, c.why);
  }
}

TEST(TcfCoreString, TheDumpNamesEveryFieldAndListsIds) {
  const TcfCoreStringRead read =
      DecodeTcString(TcStringBuilder().Header().Purposes({1, 3}, {2}).BitField(755, {8, 755}).Ranges(40, {{38, 40}}).Text());
  ASSERT_TRUE(read.value) << read.error;
  const nlohmann::json dump = read.value->ToJson();
  EXPECT_EQ(dump["purposesConsent"], nlohmann::json::parse("[1, 3]"));
  EXPECT_EQ(dump["purposesLITransparency"], nlohmann::json::parse("[2]"));
  EXPECT_EQ(dump["vendorConsents"], nlohmann::json::parse("[8, 755]"));
  // The dump writes out each id of the range 38 to 40, so a reader can't tell which form the
  // section had.
  EXPECT_EQ(dump["vendorLegitimateInterests"], nlohmann::json::parse("[38, 39, 40]"));
  EXPECT_EQ(dump["specialFeatureOptIns"], nlohmann::json::parse("[1]"));
  EXPECT_EQ(dump["consentLanguage"], "EN");
  // One more than the creation time the header is built with, so swapping the two times would
  // fail.
  EXPECT_EQ(dump["lastUpdated"], 16'000'000'001);
}

// Every seed of the fuzz target reads or says why, without a crash (the sanitizers watch).
TEST(TcfCoreString, TheFuzzSeedsAreReadOrRefused) {
  const std::filesystem::path corpus = std::filesystem::path(SNIPER_SOURCE_DIR) / "sdk/consent/fuzz/corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    // Binary mode hands the decoder the seed's bytes unchanged.
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const TcfCoreStringRead read = DecodeTcString(text);
    // True when exactly one of value and error is present; having both or neither fails.
    EXPECT_TRUE(read.value.has_value() != !read.error.empty());
    // Writing the dump runs the code for the fields on odd but readable input. Its text doesn't
    // matter here.
    if (read.value) (void)read.value->ToJson().dump();
    (void)ReadAdditionalConsent(text);
    ++seeds;
  }
  // An empty folder would otherwise pass without checking a single seed.
  EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace QuillmoorGames::DataUsageConsent
