// The stores the reference runtime wrote: each must decrypt, read to its listed contents, and be
// written again byte for byte by our serializer.

#include <gtest/gtest.h>

#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule {
namespace {

using testing::Bytes;

// The parameter is a fixture's name without extension. Each fixture has four forms: .nrbf is the
// plaintext, .kordin the blob, .b64 the blob as text and .txt the listed contents.
class FixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTest, BlobDecryptsToThePlaintextInBothStoredForms) {
  const std::string name = GetParam();
  const Bytes plaintext = testing::ReadFixture(name + ".nrbf");
  const Bytes blob = testing::ReadFixture(name + ".kordin");
  // The division rounds down, so the formula fits any length: 40 bytes give (1 + 1) * 32 = 64, and
  // 1024 give (32 + 1) * 32 = 1056.
  ASSERT_EQ(blob.size(), 64 + (plaintext.size() / 32 + 1) * 32) << "a whole block of padding";

  // The fixtures are sealed with the default phrase, so changing that phrase makes them, and
  // stores already saved with it, unreadable.
  const auto decrypted = Encryptor::Decrypt(blob, Encryptor::DefaultPassPhrase());
  ASSERT_TRUE(decrypted) << decrypted.Error().message;
  EXPECT_EQ(decrypted.Value(), plaintext);

  const auto decoded = DecodeBase64(testing::ReadFixtureText(name + ".b64"));
  ASSERT_TRUE(decoded) << decoded.Error().message;
  EXPECT_EQ(decoded.Value(), blob);
  // The fixture's blob is encoded again rather than encrypted again, as a new salt and IV would
  // give other text.
  EXPECT_EQ(EncodeBase64(blob), testing::ReadFixtureText(name + ".b64"));
}

TEST_P(FixtureTest, PlaintextReadsToTheListedContents) {
  const std::string name = GetParam();
  const auto read = DeserializeStore(testing::ReadFixture(name + ".nrbf"));
  ASSERT_TRUE(read) << read.Error().message;
  const StoredValues expected = testing::ParseExpectedContents(testing::ReadFixtureText(name + ".txt"));
  EXPECT_EQ(read.Value(), expected);
  // Exact types matter to the store's typed reads: an Int32 is not read back as any other number.
  for (const auto& entry : expected) {
    SCOPED_TRACE(entry.key);
    const StoredValue* value = read.Value().Find(entry.key);
    // Find gives null for a missing key, so the test stops here before the value is dereferenced.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value.index(), entry.value.value.index());
  }
}

TEST_P(FixtureTest, WriterGivesTheReferenceBytes) {
  const std::string name = GetParam();
  const Bytes plaintext = testing::ReadFixture(name + ".nrbf");
  // The input is the text listing, not the result of a read, so a mistake that reader and writer
  // share can't cancel itself out.
  const auto written =
      SerializeStore(testing::ParseExpectedContents(testing::ReadFixtureText(name + ".txt")));
  ASSERT_TRUE(written) << written.Error().message;
  EXPECT_EQ(written.Value().size(), plaintext.size());
  // Hex makes a mismatch readable in the test's output.
  EXPECT_EQ(testing::ToHex(written.Value()), testing::ToHex(plaintext));
}

// Here the writer gets what the reader produced, so any detail lost in reading that the writer
// needs shows up as a changed byte.
TEST_P(FixtureTest, ReadStoreIsWrittenBackUnchanged) {
  const Bytes plaintext = testing::ReadFixture(GetParam() + ".nrbf");
  const auto read = DeserializeStore(plaintext);
  ASSERT_TRUE(read) << read.Error().message;
  const auto written = SerializeStore(read.Value());
  ASSERT_TRUE(written) << written.Error().message;
  EXPECT_EQ(written.Value(), plaintext);
}

INSTANTIATE_TEST_SUITE_P(Stores, FixtureTest, ::testing::ValuesIn(testing::FixtureNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a-b" becomes "a_b". Two fixtures that differ only in
                             // that character would clash.
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(FixtureDetails, DateTimesKeepTicksAndKind) {
  const auto read = DeserializeStore(testing::ReadFixture("mixed.nrbf"));
  ASSERT_TRUE(read) << read.Error().message;
  const auto* utc = read.Value().Find("when-utc")->TryGet<DateTime>();
  ASSERT_NE(utc, nullptr);
  // A tick is 100 nanoseconds; the last seven digits, 1234567, are a fraction of a second that a
  // conversion through milliseconds would cut short.
  EXPECT_EQ(utc->ticks, 639337338051234567);
  EXPECT_EQ(utc->kind, DateTimeKind::Utc);
  const auto* unspecified = read.Value().Find("when-unspecified")->TryGet<DateTime>();
  ASSERT_NE(unspecified, nullptr);
  EXPECT_EQ(unspecified->ticks, 631167699060000000);
  EXPECT_EQ(unspecified->kind, DateTimeKind::Unspecified);
  EXPECT_EQ(*read.Value().Find("name")->TryGet<std::string>(), "Żółw ☃ sniper");
  // This is the largest 64-bit unsigned value, which neither a signed 64-bit integer nor a double
  // can hold exactly.
  EXPECT_EQ(*read.Value().Find("big")->TryGet<std::uint64_t>(), 18446744073709551615u);
}

TEST(FixtureDetails, WrongPassPhraseDoesNotOpenAFixture) {
  const auto decrypted = Encryptor::Decrypt(testing::ReadFixture("mixed.kordin"), "not the phrase");
  ASSERT_FALSE(decrypted);
  // The exact message can be expected because the fixture's salt and IV never change: this phrase
  // gives the same garbage in every run, unlike a freshly encrypted blob.
  EXPECT_EQ(decrypted.Error().message, "the blob does not decrypt with this pass phrase (bad padding)");
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
