/*
 * Seals serialized stores with Encryptor and opens them again, and checks the Base64 codec that
 * turns such blobs into text. The sizes and slices used here fix a blob's layout: a 32-byte salt,
 * a 32-byte IV, then whole 32-byte cipher blocks. Contents pass through SerializeStore and
 * Encrypt, and come back through Decrypt and DeserializeStore, which ReadBlob chains so that an
 * error from either one counts as a failed read. Salt and IV differ from one call to the next, so
 * the tests compare sizes, slices and reopened contents, not a blob with expected bytes.
 */
#include "sdk/storage/Encryptor.h"

#include <gtest/gtest.h>

#include "sdk/storage/Base64.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule {
namespace {

using testing::Bytes;

constexpr std::string_view kPhrase = "Another100CharacterPhraseIsNotNeededForTestsButItMustBeTheSameOnBothSides";

// What the store does with a blob it reads.
CodecResult<StoredValues> ReadBlob(const Bytes& blob, std::string_view phrase) {
  // A wrong phrase is mostly refused here by the padding check, but garbage can end in valid
  // padding by chance; DeserializeStore is then the step that refuses it.
  auto plain = Encryptor::Decrypt(blob, phrase);
  if (!plain) return plain.Error();
  return DeserializeStore(plain.Value());
}

TEST(EncryptorTest, SameContentsTwiceGiveDifferentBlobsThatBothRead) {
  StoredValues values;
  values.Set("Level", std::int32_t{3});
  const auto plain = SerializeStore(values);
  ASSERT_TRUE(plain);
  const auto first = Encryptor::Encrypt(plain.Value(), kPhrase);
  const auto second = Encryptor::Encrypt(plain.Value(), kPhrase);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Value(), second.Value());
  // Salt and IV are compared apart from the whole blob, because a new salt alone would make the
  // blobs differ and hide an IV that repeats.
  EXPECT_NE(Bytes(first.Value().begin(), first.Value().begin() + 32),
            Bytes(second.Value().begin(), second.Value().begin() + 32))
      << "a new salt";
  EXPECT_NE(Bytes(first.Value().begin() + 32, first.Value().begin() + 64),
            Bytes(second.Value().begin() + 32, second.Value().begin() + 64))
      << "a new IV";
  // Only the phrase is handed over for reading, so each blob must carry its own salt and IV.
  for (const Bytes* blob : {&first.Value(), &second.Value()}) {
    const auto read = ReadBlob(*blob, kPhrase);
    ASSERT_TRUE(read) << read.Error().message;
    EXPECT_EQ(read.Value(), values);
  }
}

TEST(EncryptorTest, StoreOfUpTo1024BytesHasTheDocumentedSizes) {
  // The empty store's stream is over 512 bytes: the buffer is 1024, padding a whole block.
  const auto plain = SerializeStore(StoredValues{});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.Value().size(), 1024u);
  const auto blob = Encryptor::Encrypt(plain.Value(), Encryptor::DefaultPassPhrase());
  ASSERT_TRUE(blob);
  // 1024 is a multiple of 32, so the padding is a full block: 1024 + 32 = 1056, and the 64 bytes
  // of salt and IV make 1120.
  EXPECT_EQ(blob.Value().size() - 64, 1056u);
  EXPECT_EQ(blob.Value().size(), 1120u);
  // Base64 turns each started group of 3 bytes into 4 characters: 1120 bytes are 374 groups, so
  // 1496 characters.
  EXPECT_EQ(EncodeBase64(blob.Value()).size(), 1496u);
  const auto decrypted = Encryptor::Decrypt(blob.Value(), Encryptor::DefaultPassPhrase());
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(decrypted.Value(), plain.Value());
}

TEST(EncryptorTest, AnotherPassPhraseDoesNotRead) {
  StoredValues values;
  values.Set("Coin", std::int32_t{1000});
  const auto plain = SerializeStore(values);
  ASSERT_TRUE(plain);
  // Each round draws a new salt and IV and so gives other garbage. The check goes through
  // ReadBlob, since Decrypt alone may succeed by chance.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto blob = Encryptor::Encrypt(plain.Value(), kPhrase);
    ASSERT_TRUE(blob);
    EXPECT_FALSE(ReadBlob(blob.Value(), Encryptor::DefaultPassPhrase()));
    EXPECT_FALSE(ReadBlob(blob.Value(), ""));
  }
}

TEST(EncryptorTest, ShortOrRaggedBlobsAreErrors) {
  // 40 bytes are padded with 24 more to 64; with salt and IV that is 128.
  const auto blob = Encryptor::Encrypt(Bytes(40, 1), kPhrase);
  ASSERT_TRUE(blob);
  ASSERT_EQ(blob.Value().size(), 128u);
  struct Case {
    std::size_t size;
    const char* message;
  };
  // 95 is one byte short of salt, IV and a block; 97 is one byte past them. 96 is left out because
  // it passes both length checks, and a block of 0x01 bytes even ends in valid one-byte padding.
  const Case cases[] = {
      {0, "a blob of 0 bytes is shorter than its salt, IV and one block"},
      {1, "a blob of 1 bytes is shorter than its salt, IV and one block"},
      {63, "a blob of 63 bytes is shorter than its salt, IV and one block"},
      {64, "a blob of 64 bytes is shorter than its salt, IV and one block"},
      {95, "a blob of 95 bytes is shorter than its salt, IV and one block"},
      {97, "a ciphertext that is not whole blocks"},
      {127, "a ciphertext that is not whole blocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Bytes cut(blob.Value().begin(), blob.Value().begin() + static_cast<std::ptrdiff_t>(c.size));
    const auto decrypted = Encryptor::Decrypt(cut, kPhrase);
    ASSERT_FALSE(decrypted);
    EXPECT_EQ(decrypted.Error().message, c.message);
  }
}

TEST(EncryptorTest, EntropyIsNewEachTime) {
  const auto first = Encryptor::Generate256BitsOfRandomEntropy();
  const auto second = Encryptor::Generate256BitsOfRandomEntropy();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.Value(), second.Value());
}

TEST(Base64Test, RoundTripsEveryLengthOfAGroup) {
  // Lengths 0 to 6 meet each remainder modulo 3 at least twice, so no, one and two padding
  // characters all occur.
  for (std::size_t length = 0; length < 7; ++length) {
    SCOPED_TRACE(length);
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(0xf0 + i);
    const std::string text = EncodeBase64(bytes);
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto decoded = DecodeBase64(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Value(), bytes);
  }
  EXPECT_EQ(EncodeBase64(Bytes{'K', 'o', 'r'}), "S29y");
  // These bytes reach the last two characters of the alphabet: the bits split into 62, 63 and 60,
  // which are '+', '/' and '8'.
  EXPECT_EQ(EncodeBase64(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, MalformedTextIsAnError) {
  // The cases cover lengths that are not a multiple of 4, padding at the start, in the middle or
  // alone, characters outside the alphabet, whitespace, and the URL-safe '-' and '_', which are
  // not accepted.
  const char* cases[] = {"S29", "S2=y", "S2*y", "====", "S29y\n", " S29y", "S29yS2===", "S-_y", "=S29"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecodeBase64(text));
  }
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
