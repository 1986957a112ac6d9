#pragma once
// Rijndael with a 256-bit block (Nb = 8), the cipher of the encrypted stores. This is the original
// Rijndael block size, not AES (which fixes the block at 128 bits); keys of 128, 192 or 256 bits.
// Table-driven rounds; one instance holds the expanded keys for both directions and is immutable
// after construction, so it may be shared between threads.
//
//     auto cipher = Rijndael256::Create(key);           // empty for a key of another size
//     auto sealed = EncryptCbcPkcs7(*cipher, iv, plain);
//     auto opened = DecryptCbcPkcs7(*cipher, iv, sealed); // empty on bad length or padding

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace QuillmoorGames::KordinModule::detail {

class Rijndael256 {
 public:
  static constexpr std::size_t kBlockSize = 32;
  using Block = std::array<std::uint8_t, kBlockSize>;

  // An instance for a 16-, 24- or 32-byte key; none for any other length.
  static std::optional<Rijndael256> Create(std::span<const std::uint8_t> key);

  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

 private:
  Rijndael256() = default;

  static constexpr int kRounds = 14;  // max(Nb, Nk) + 6 with Nb = 8, whatever the key size
  static constexpr int kColumns = 8;
  static constexpr std::size_t kScheduleWords = kColumns * (kRounds + 1);

  std::array<std::uint32_t, kScheduleWords> encryptKeys_{};
  std::array<std::uint32_t, kScheduleWords> decryptKeys_{};
};

// CBC over whole blocks with PKCS7 padding (1 to 32 bytes, a whole block when `plain` is a multiple
// of 32). `iv` must be one block.
std::vector<std::uint8_t> EncryptCbcPkcs7(const Rijndael256& cipher, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plain);

// The plaintext without its padding; none when `cipherText` is empty or not a whole number of blocks,
// or when the padding does not check out.
std::optional<std::vector<std::uint8_t>> DecryptCbcPkcs7(const Rijndael256& cipher,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> cipherText);

}  // namespace QuillmoorGames::KordinModule::detail
