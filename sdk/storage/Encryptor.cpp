/*
 * Turns a plaintext into a self-contained blob and back. Encrypt draws the salt and IV, derives
 * the key from phrase and salt, and puts both values in front of the ciphertext. Decrypt takes
 * them from those fixed positions and derives the same key again. The header sizes, the iteration
 * count and the hash are therefore part of the stored format: changing one makes existing blobs
 * unreadable.
 */
#include "sdk/storage/Encryptor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>

#include "sdk/storage/detail/Rijndael.h"

namespace QuillmoorGames::KordinModule {
namespace {

constexpr std::size_t kHeaderSize = Encryptor::kSaltSize + Encryptor::kIvSize;

// Wipes the derived key when it goes out of scope.
struct KeyGuard {
  // A reference, not a copy: the guard must be declared after the array it wipes, so that it is
  // destroyed first, on every way out of the scope.
  std::array<std::uint8_t, Encryptor::kKeySize>& key;
  ~KeyGuard() { OPENSSL_cleanse(key.data(), key.size()); }
};

}  // namespace

// The view points at a string literal and stays valid for the whole run. Blobs sealed with this
// phrase need exactly this text to open.
std::string_view Encryptor::DefaultPassPhrase() {
  return "Kq7vRm2Xp9LwTz4Ns8HbYc3Jd6Fg1Vk5Qe0Ua7Pi2Ow9Mx4Ly8Zt3Sr6Bn1Ch5Dj0Gf7Ek2Wq9Iu4Ov8Ap3Xs6Ny1Rb5Tm0Hz7Lc";
}

CodecResult<std::array<std::uint8_t, 32>> Encryptor::Generate256BitsOfRandomEntropy() {
  std::array<std::uint8_t, 32> entropy{};
  if (RAND_bytes(entropy.data(), static_cast<int>(entropy.size())) != 1) {
    return CodecError{"the secure random source gave no bytes"};
  }
  return entropy;
}

CodecResult<std::array<std::uint8_t, Encryptor::kKeySize>> Encryptor::DeriveKey(std::string_view passPhrase,
                                                                               std::span<const std::uint8_t> salt) {
  std::array<std::uint8_t, kKeySize> key{};
  // The length test comes first because OpenSSL takes the length as an int; a longer phrase is
  // refused before the cast.
  if (passPhrase.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                        static_cast<int>(salt.size()), kKeyIterations, EVP_sha1(), static_cast<int>(key.size()),
                        key.data()) != 1) {
    return CodecError{"the key derivation failed"};
  }
  return key;
}

CodecResult<std::vector<std::uint8_t>> Encryptor::Encrypt(std::span<const std::uint8_t> plainBytes,
                                                          std::string_view passPhrase) {
  auto salt = Generate256BitsOfRandomEntropy();
  if (!salt) return salt.Error();
  auto iv = Generate256BitsOfRandomEntropy();
  if (!iv) return iv.Error();
  auto derived = DeriveKey(passPhrase, salt.Value());
  if (!derived) return derived.Error();
  std::array<std::uint8_t, kKeySize> key = std::move(derived).Value();
  KeyGuard guard{key};
  const auto cipher = detail::Rijndael256::Create(key);
  std::vector<std::uint8_t> sealed = detail::EncryptCbcPkcs7(*cipher, iv.Value(), plainBytes);
  std::vector<std::uint8_t> blob;
  // A 10-byte plaintext is padded to 32 bytes, giving a blob of 32 + 32 + 32 = 96. A 32-byte one
  // gains a whole block of padding and gives 128.
  blob.reserve(kHeaderSize + sealed.size());
  blob.insert(blob.end(), salt.Value().begin(), salt.Value().end());
  blob.insert(blob.end(), iv.Value().begin(), iv.Value().end());
  blob.insert(blob.end(), sealed.begin(), sealed.end());
  return blob;
}

CodecResult<std::vector<std::uint8_t>> Encryptor::Decrypt(std::span<const std::uint8_t> encryptedBytes,
                                                          std::string_view passPhrase) {
  constexpr std::size_t kBlock = detail::Rijndael256::kBlockSize;
  // This must precede the subspan and first calls below, which are undefined on a span that is too
  // short. The least accepted size is 64 + 32 = 96 bytes.
  if (encryptedBytes.size() < kHeaderSize + kBlock) {
    return CodecError{"a blob of " + std::to_string(encryptedBytes.size()) +
                      " bytes is shorter than its salt, IV and one block"};
  }
  const std::span<const std::uint8_t> cipherText = encryptedBytes.subspan(kHeaderSize);
  if (cipherText.size() % kBlock != 0) return CodecError{"a ciphertext that is not whole blocks"};
  auto derived = DeriveKey(passPhrase, encryptedBytes.first(kSaltSize));
  if (!derived) return derived.Error();
  std::array<std::uint8_t, kKeySize> key = std::move(derived).Value();
  KeyGuard guard{key};
  const auto cipher = detail::Rijndael256::Create(key);
  auto plain = detail::DecryptCbcPkcs7(*cipher, encryptedBytes.subspan(kSaltSize, kIvSize), cipherText);
  if (!plain) return CodecError{"the blob does not decrypt with this pass phrase (bad padding)"};
  return std::move(*plain);
}

}  // namespace QuillmoorGames::KordinModule
