/*
 * Implements Rijndael with a 256-bit block and wraps it in CBC mode with PKCS#7 padding. The
 * substitution and mixing tables are computed at compile time and shared by key expansion and by
 * both block directions. Create expands a key into an encryption schedule and a matching
 * decryption schedule, after which the block methods only read the object. The CBC functions take
 * such a cipher, chain blocks through it and add or strip the padding.
 */
#include "sdk/storage/detail/Rijndael.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace QuillmoorGames::KordinModule::detail {
namespace {

// A state column is a 32-bit word whose low byte is row 0, so a block loads as eight little-endian words.
constexpr std::uint8_t Times2(std::uint8_t x) {
  // Multiplication by x in GF(2^8): 0x57 becomes 0xae, while 0xae shifts to 0x15c, is reduced with
  // 0x1b and truncated to 0x47.
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication in GF(2^8), where addition is XOR; for b = 3 it yields a ^
// Times2(a).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = Times2(a);
    b >>= 1;
  }
  return product;
}

struct Tables {
  std::array<std::uint8_t, 256> sbox{};
  std::array<std::uint8_t, 256> inverseSbox{};
  std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
  std::array<std::array<std::uint32_t, 256>, 4> decrypt{};
};

constexpr Tables MakeTables() {
  Tables tables;
  // The S-box from its definition: the multiplicative inverse in GF(2^8) followed by the affine map.
  // Powers of the generator 3 give the inverses without a search.
  std::array<std::uint8_t, 256> power{};
  std::array<std::uint8_t, 256> logarithm{};
  std::uint8_t element = 1;
  for (int exponent = 0; exponent < 255; ++exponent) {
    // Multiplying by 3 each time walks 1, 3, 5, 15 and so on, meeting each nonzero byte once in
    // 255 steps.
    power[exponent] = element;
    logarithm[element] = static_cast<std::uint8_t>(exponent);
    element = static_cast<std::uint8_t>(element ^ Times2(element));
  }
  for (int value = 0; value < 256; ++value) {
    // Zero has no inverse and maps to itself. The modulo matters for value 1, whose logarithm is
    // 0: index 255 was never filled, so it must wrap to power[0] = 1.
    const std::uint8_t inverse = value == 0 ? 0 : power[(255 - logarithm[value]) % 255];
    std::uint8_t result = 0x63;
    for (int bit = 0; bit < 8; ++bit) {
      // Each output bit is the parity of five inverse bits, XORed onto 0x63. Value 1 has inverse
      // 1, which sets bits 0 to 4, so its entry is 0x63 ^ 0x1f = 0x7c.
      const int sum = ((inverse >> bit) ^ (inverse >> ((bit + 4) % 8)) ^ (inverse >> ((bit + 5) % 8)) ^
                       (inverse >> ((bit + 6) % 8)) ^ (inverse >> ((bit + 7) % 8))) &
                      1;
      result = static_cast<std::uint8_t>(result ^ (sum << bit));
    }
    tables.sbox[value] = result;
    tables.inverseSbox[result] = static_cast<std::uint8_t>(value);
  }
  for (int value = 0; value < 256; ++value) {
    const std::uint8_t s = tables.sbox[value];
    // One entry joins SubBytes with the MixColumns coefficients 2, 1, 1, 3, row 0 in the low byte.
    // Value 0 has s = 0x63 and gives 0xa56363c6.
    const std::uint32_t mixed = static_cast<std::uint32_t>(Multiply(s, 2)) | (static_cast<std::uint32_t>(s) << 8) |
                                (static_cast<std::uint32_t>(s) << 16) |
                                (static_cast<std::uint32_t>(Multiply(s, 3)) << 24);
    const std::uint8_t i = tables.inverseSbox[value];
    const std::uint32_t unmixed =
        static_cast<std::uint32_t>(Multiply(i, 14)) | (static_cast<std::uint32_t>(Multiply(i, 9)) << 8) |
        (static_cast<std::uint32_t>(Multiply(i, 13)) << 16) | (static_cast<std::uint32_t>(Multiply(i, 11)) << 24);
    // The mixing matrix is circulant, so the contribution of a byte in row r is the row 0 entry
    // rotated left by r bytes.
    for (int table = 0; table < 4; ++table) {
      tables.encrypt[table][value] = std::rotl(mixed, 8 * table);
      tables.decrypt[table][value] = std::rotl(unmixed, 8 * table);
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

// Row r of the state moves left by these many columns (Nb = 8).
constexpr int kShift1 = 1;
// Eight columns call for shifts of 3 and 4 in the last two rows, unlike the 2 and 3 of AES with
// its four columns.
constexpr int kShift2 = 3;
constexpr int kShift3 = 4;

// Assembling the word byte by byte keeps the result independent of host byte order and of pointer
// alignment.
inline std::uint32_t Load(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void Store(std::uint32_t word, std::uint8_t* bytes) {
  bytes[0] = static_cast<std::uint8_t>(word);
  bytes[1] = static_cast<std::uint8_t>(word >> 8);
  bytes[2] = static_cast<std::uint8_t>(word >> 16);
  bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

inline std::uint8_t ByteOf(std::uint32_t word, int row) { return static_cast<std::uint8_t>(word >> (8 * row)); }

constexpr std::uint32_t SubWord(std::uint32_t word) {
  return static_cast<std::uint32_t>(kTables.sbox[word & 0xff]) |
         (static_cast<std::uint32_t>(kTables.sbox[(word >> 8) & 0xff]) << 8) |
         (static_cast<std::uint32_t>(kTables.sbox[(word >> 16) & 0xff]) << 16) |
         (static_cast<std::uint32_t>(kTables.sbox[(word >> 24) & 0xff]) << 24);
}

// InvMixColumns of one word, through the decryption tables (they include the inverse S-box, which
// the forward S-box cancels).
std::uint32_t InverseMixColumn(std::uint32_t word) {
  return kTables.decrypt[0][kTables.sbox[ByteOf(word, 0)]] ^ kTables.decrypt[1][kTables.sbox[ByteOf(word, 1)]] ^
         kTables.decrypt[2][kTables.sbox[ByteOf(word, 2)]] ^ kTables.decrypt[3][kTables.sbox[ByteOf(word, 3)]];
}

}  // namespace

// Accepts keys of 16, 24 or 32 bytes, giving 4, 6 or 8 key words, and returns nullopt for other
// lengths. The schedule length is the same for each key size.
std::optional<Rijndael256> Rijndael256::Create(std::span<const std::uint8_t> key) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32) return std::nullopt;
  Rijndael256 cipher;
  const std::size_t keyWords = key.size() / 4;
  auto& words = cipher.encryptKeys_;
  for (std::size_t i = 0; i < keyWords; ++i) words[i] = Load(key.data() + 4 * i);
  std::uint8_t roundConstant = 1;
  for (std::size_t i = keyWords; i < kScheduleWords; ++i) {
    std::uint32_t temp = words[i - 1];
    if (i % keyWords == 0) {
      // Because row 0 is the low byte, a right rotation moves row 1 into row 0, as in 0x04030201
      // to 0x01040302. The round constant then affects row 0 only.
      temp = SubWord(std::rotr(temp, 8)) ^ roundConstant;
      roundConstant = Times2(roundConstant);
    } else if (keyWords > 6 && i % keyWords == 4) {
      // Only 32-byte keys reach this extra substitution, first at i = 12; it has no rotation or
      // round constant.
      temp = SubWord(temp);
    }
    words[i] = words[i - keyWords] ^ temp;
  }
  // The equivalent inverse cipher: round keys in reverse order, the inner ones through InvMixColumns.
  for (int round = 0; round <= kRounds; ++round) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint32_t word = words[(kRounds - round) * kColumns + column];
      // InvMixColumns is linear, so applying it to the inner keys lets DecryptBlock mix first and
      // add the key afterwards. The outer two keys are added where no mixing takes place and must
      // stay unchanged.
      const bool inner = round != 0 && round != kRounds;
      cipher.decryptKeys_[round * kColumns + column] = inner ? InverseMixColumn(word) : word;
    }
  }
  return cipher;
}

// The whole input is loaded into state before anything is stored, so in and out may be the same
// block, which EncryptCbcPkcs7 relies on.
void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const auto& t = kTables.encrypt;
  std::uint32_t state[kColumns];
  std::uint32_t next[kColumns];
  for (int c = 0; c < kColumns; ++c) state[c] = Load(in + 4 * c) ^ encryptKeys_[c];
  for (int round = 1; round < kRounds; ++round) {
    const std::uint32_t* key = &encryptKeys_[round * kColumns];
    for (int c = 0; c < kColumns; ++c) {
      // Substitution, row shift and mixing collapse into four lookups per column. Column 6 draws
      // its rows from columns 6, 7, 1 and 2, so results go to next while the old state is still
      // being read.
      next[c] = t[0][ByteOf(state[c], 0)] ^ t[1][ByteOf(state[(c + kShift1) % kColumns], 1)] ^
                t[2][ByteOf(state[(c + kShift2) % kColumns], 2)] ^
                t[3][ByteOf(state[(c + kShift3) % kColumns], 3)] ^ key[c];
    }
    std::memcpy(state, next, sizeof(state));
  }
  const std::uint32_t* key = &encryptKeys_[kRounds * kColumns];
  const auto& s = kTables.sbox;
  for (int c = 0; c < kColumns; ++c) {
    // The last round has no MixColumns, hence the plain S-box instead of the combined tables.
    const std::uint32_t word = static_cast<std::uint32_t>(s[ByteOf(state[c], 0)]) |
                               (static_cast<std::uint32_t>(s[ByteOf(state[(c + kShift1) % kColumns], 1)]) << 8) |
                               (static_cast<std::uint32_t>(s[ByteOf(state[(c + kShift2) % kColumns], 2)]) << 16) |
                               (static_cast<std::uint32_t>(s[ByteOf(state[(c + kShift3) % kColumns], 3)]) << 24);
    Store(word ^ key[c], out + 4 * c);
  }
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
  const auto& t = kTables.decrypt;
  std::uint32_t state[kColumns];
  std::uint32_t next[kColumns];
  for (int c = 0; c < kColumns; ++c) state[c] = Load(in + 4 * c) ^ decryptKeys_[c];
  for (int round = 1; round < kRounds; ++round) {
    const std::uint32_t* key = &decryptKeys_[round * kColumns];
    for (int c = 0; c < kColumns; ++c) {
      // Rows shift the opposite way from EncryptBlock. Adding kColumns keeps the index from going
      // negative: column 0 takes row 2 from (0 + 8 - 3) % 8 = 5.
      next[c] = t[0][ByteOf(state[c], 0)] ^ t[1][ByteOf(state[(c + kColumns - kShift1) % kColumns], 1)] ^
                t[2][ByteOf(state[(c + kColumns - kShift2) % kColumns], 2)] ^
                t[3][ByteOf(state[(c + kColumns - kShift3) % kColumns], 3)] ^ key[c];
    }
    std::memcpy(state, next, sizeof(state));
  }
  const std::uint32_t* key = &decryptKeys_[kRounds * kColumns];
  const auto& s = kTables.inverseSbox;
  for (int c = 0; c < kColumns; ++c) {
    const std::uint32_t word =
        static_cast<std::uint32_t>(s[ByteOf(state[c], 0)]) |
        (static_cast<std::uint32_t>(s[ByteOf(state[(c + kColumns - kShift1) % kColumns], 1)]) << 8) |
        (static_cast<std::uint32_t>(s[ByteOf(state[(c + kColumns - kShift2) % kColumns], 2)]) << 16) |
        (static_cast<std::uint32_t>(s[ByteOf(state[(c + kColumns - kShift3) % kColumns], 3)]) << 24);
    Store(word ^ key[c], out + 4 * c);
  }
}

std::vector<std::uint8_t> EncryptCbcPkcs7(const Rijndael256& cipher, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plain) {
  constexpr std::size_t kBlock = Rijndael256::kBlockSize;
  assert(iv.size() == kBlock && "the CBC initialisation vector is one block");
  // Padding is 1 to kBlock bytes and is never absent: 40 bytes of input gain 24, and 64 bytes gain
  // a full block of 32. That lets decryption remove it unambiguously.
  const std::size_t padding = kBlock - plain.size() % kBlock;
  std::vector<std::uint8_t> out(plain.size() + padding);
  // An empty span may carry a null pointer, which memcpy must not receive even for zero bytes.
  if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
  std::memset(out.data() + plain.size(), static_cast<int>(padding), padding);
  Rijndael256::Block chain;
  std::memcpy(chain.data(), iv.data(), kBlock);
  for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
    std::uint8_t* block = out.data() + offset;
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
    cipher.EncryptBlock(block, block);
    // The ciphertext just produced masks the next plaintext block, so blocks have to be encrypted
    // in order.
    std::memcpy(chain.data(), block, kBlock);
  }
  return out;
}

// Returns nullopt when the input is empty, is not a whole number of blocks or ends in malformed
// padding. Input that held only a padding block yields an empty vector instead.
std::optional<std::vector<std::uint8_t>> DecryptCbcPkcs7(const Rijndael256& cipher,
                                                         std::span<const std::uint8_t> iv,
                                                         std::span<const std::uint8_t> cipherText) {
  constexpr std::size_t kBlock = Rijndael256::kBlockSize;
  assert(iv.size() == kBlock && "the CBC initialisation vector is one block");
  if (cipherText.empty() || cipherText.size() % kBlock != 0) return std::nullopt;
  std::vector<std::uint8_t> out(cipherText.size());
  const std::uint8_t* previous = iv.data();
  for (std::size_t offset = 0; offset < cipherText.size(); offset += kBlock) {
    std::uint8_t* block = out.data() + offset;
    cipher.DecryptBlock(cipherText.data() + offset, block);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
    // Output goes to a separate buffer, so the previous ciphertext block is still intact and a
    // pointer to it suffices.
    previous = cipherText.data() + offset;
  }
  const std::size_t padding = out.back();
  // The upper bound also keeps out.size() - padding from wrapping below, since out holds at least
  // one block.
  if (padding == 0 || padding > kBlock) return std::nullopt;
  for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
    if (out[i] != padding) return std::nullopt;
  }
  out.erase(out.end() - static_cast<std::ptrdiff_t>(padding), out.end());
  return out;
}

}  // namespace QuillmoorGames::KordinModule::detail
