// Rijndael with a 256-bit block: the published known answers, and libmcrypt's "rijndael-256" as an
// independent implementation on random keys, IVs and lengths.

#include "sdk/storage/detail/Rijndael.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>

#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule::detail {
namespace {

using testing::Bytes;
using testing::FromHex;
using testing::ToHex;

// The key, plain and cipher fields are hex text. The key's length picks the variant: 32, 48 or 64
// digits for 16, 24 or 32 bytes. The plain and cipher fields hold 64 digits each, one 32-byte
// block. Results are compared as text, so new vectors need the same lower-case digits.
struct KnownAnswer {
  const char* source;
  const char* key;
  const char* plain;
  const char* cipher;
};

// Rijndael's own example vectors for a 256-bit block with each key size, and the first
// variable-key known answer (key 80 00 .. 00, zero block).
constexpr KnownAnswer kKnownAnswers[] = {
    {"example, 128-bit key", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"example, 192-bit key", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
    {"example, 256-bit key", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"variable key, first", "8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
};

TEST(Rijndael256Test, KnownAnswersEncryptAndDecrypt) {
  for (const KnownAnswer& answer : kKnownAnswers) {
    SCOPED_TRACE(answer.source);
    const auto cipher = Rijndael256::Create(FromHex(answer.key));
    ASSERT_TRUE(cipher);
    const Bytes plain = FromHex(answer.plain);
    Bytes block(32);
    cipher->EncryptBlock(plain.data(), block.data());
    EXPECT_EQ(ToHex(block), answer.cipher);
    // Source and destination are the same buffer, so this also requires DecryptBlock to work in
    // place.
    cipher->DecryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), answer.plain);
  }
}

TEST(Rijndael256Test, RejectsKeysOfOtherSizes) {
  // Besides the neighbours of 16 and 32, this covers 20: Rijndael's design allows a 160-bit key,
  // but Create accepts only 16, 24 and 32 bytes.
  for (const std::size_t size : {0, 8, 15, 17, 20, 31, 33, 64}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(Rijndael256::Create(Bytes(size, 1)));
  }
}

// libmcrypt's CBC over an already padded buffer.
Bytes McryptCbc(const Bytes& key, const Bytes& iv, Bytes data, bool encrypt) {
  MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  // The ASSERT macros return without a value, so a function that returns Bytes has to check with
  // EXPECT.
  EXPECT_NE(module, nullptr);
  Bytes ivCopy = iv;
  EXPECT_EQ(mcrypt_generic_init(module, const_cast<std::uint8_t*>(key.data()), static_cast<int>(key.size()),
                                ivCopy.data()),
            0);
  // Both calls overwrite the buffer they are given. The data parameter is a copy, so the caller's
  // bytes stay unchanged, and its size has to be a multiple of 32 because nothing is padded here.
  const int result = encrypt ? mcrypt_generic(module, data.data(), static_cast<int>(data.size()))
                             : mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
  EXPECT_EQ(result, 0);
  mcrypt_generic_deinit(module);
  mcrypt_module_close(module);
  return data;
}

TEST(Rijndael256Test, CbcMatchesLibmcryptOnRandomInputs) {
  // The fixed seed gives the same keys, IVs and texts on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  auto randomBytes = [&](std::size_t size) {
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
  };
  for (const std::size_t keySize : {16, 24, 32}) {
    // The lengths lie on and around block boundaries. The last one, 4099, is 128 blocks and 3
    // bytes, which leaves 29 bytes of padding.
    for (const std::size_t length : {0, 1, 31, 32, 33, 63, 64, 100, 1024, 4099}) {
      SCOPED_TRACE(::testing::Message() << "key " << keySize << " bytes, plaintext " << length << " bytes");
      const Bytes key = randomBytes(keySize);
      const Bytes iv = randomBytes(32);
      const Bytes plain = randomBytes(length);
      const auto cipher = Rijndael256::Create(key);
      ASSERT_TRUE(cipher);

      const Bytes ours = EncryptCbcPkcs7(*cipher, iv, plain);
      // PKCS #7 adds 1 to 32 bytes, even to whole blocks: 31 becomes 32, 32 becomes 64 and 0
      // becomes 32. The padding below is derived from this size, hence the ASSERT.
      ASSERT_EQ(ours.size(), (length / 32 + 1) * 32);
      Bytes padded = plain;
      // For a length of 33 the result has 64 bytes, so 31 bytes of value 31 are appended.
      padded.resize(ours.size(), static_cast<std::uint8_t>(ours.size() - length));
      EXPECT_EQ(ToHex(ours), ToHex(McryptCbc(key, iv, padded, true)));

      const Bytes theirs = McryptCbc(key, iv, padded, true);
      // Opening libmcrypt's ciphertext checks decryption independently of EncryptCbcPkcs7.
      const auto opened = DecryptCbcPkcs7(*cipher, iv, theirs);
      ASSERT_TRUE(opened);
      EXPECT_EQ(*opened, plain);
    }
  }
}

TEST(Rijndael256Test, DecryptRejectsBadLengthsAndPadding) {
  const Bytes key(32, 7);
  const Bytes iv(32, 9);
  const auto cipher = Rijndael256::Create(key);
  ASSERT_TRUE(cipher);
  // Ciphertexts whose padding, once decrypted, is each of these.
  auto withPadding = [&](Bytes lastBlock) { return McryptCbc(key, iv, lastBlock, true); };
  Bytes zeroPad(32, 0);
  Bytes tooLong(32, 0);
  tooLong.back() = 33;
  // The last byte, 4, claims the bytes at 28 to 31, and the one at 29 breaks the run.
  Bytes inconsistent(32, 4);
  inconsistent[29] = 5;
  Bytes wholeBlock(32, 32);
  struct Case {
    const char* name;
    Bytes cipherText;
    bool opens;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"not whole blocks", Bytes(33, 1), false},
      {"padding byte 0", withPadding(zeroPad), false},
      {"padding byte past a block", withPadding(tooLong), false},
      {"padding bytes that differ", withPadding(inconsistent), false},
      {"a whole block of padding", withPadding(wholeBlock), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto opened = DecryptCbcPkcs7(*cipher, iv, c.cipherText);
    EXPECT_EQ(opened.has_value(), c.opens);
    if (opened) {
      // The padding takes up the whole block, so success here means an empty plaintext, which
      // differs from no value at all.
      EXPECT_TRUE(opened->empty());
    }
  }
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule::detail
