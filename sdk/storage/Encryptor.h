#pragma once
// The encryption of a store's blob: salt (32 random bytes), IV (32 random bytes), then the plaintext
// under Rijndael with a 256-bit block and key in CBC mode with PKCS7 padding, the key derived from
// the pass phrase with PBKDF2-HMAC-SHA1 (1000 iterations, 32 bytes) and that salt. Every call draws
// a new salt and IV, so equal plaintexts give different blobs; calls share nothing and may run on
// several threads at once.
//
//     auto blob = Encryptor::Encrypt(plain, passPhrase);       // the bytes a store keeps
//     auto back = Encryptor::Decrypt(blob.Value(), passPhrase); // error on a wrong phrase or damage
//
// The pass phrase is the storage module's setting; DefaultPassPhrase() is that setting's default.
// A blob can be read only with the phrase it was written with.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sdk/storage/CodecResult.h"

namespace QuillmoorGames::KordinModule {

class Encryptor {
 public:
  static constexpr std::size_t kSaltSize = 32;
  static constexpr std::size_t kIvSize = 32;
  static constexpr std::size_t kKeySize = 32;
  static constexpr int kKeyIterations = 1000;

  // The default of the storage module's pass-phrase setting (100 ASCII letters and digits), the same
  // for every store of the application.
  static std::string_view DefaultPassPhrase();

  // 32 bytes from the operating system's secure random source; an error when it has none to give.
  static CodecResult<std::array<std::uint8_t, 32>> Generate256BitsOfRandomEntropy();

  // The 32-byte key for a salt: PBKDF2-HMAC-SHA1 of the phrase's UTF-8 bytes, 1000 iterations.
  static CodecResult<std::array<std::uint8_t, kKeySize>> DeriveKey(std::string_view passPhrase,
                                                                   std::span<const std::uint8_t> salt);

  // salt + IV + ciphertext (a multiple of 32 bytes, at least 32).
  static CodecResult<std::vector<std::uint8_t>> Encrypt(std::span<const std::uint8_t> plainBytes,
                                                        std::string_view passPhrase);

  // The plaintext without its padding. Errors: a blob shorter than salt, IV and one block, a
  // ciphertext that is not whole blocks, and padding that does not check out (a wrong pass phrase
  // nearly always ends here; the stream reader catches the rest).
  static CodecResult<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> encryptedBytes,
                                                        std::string_view passPhrase);
};

}  // namespace QuillmoorGames::KordinModule
