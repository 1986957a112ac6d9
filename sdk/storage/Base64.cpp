/*
 * Wraps OpenSSL's one-shot base64 block functions, sizing their buffers beforehand and trimming
 * the results afterwards. Decoding validates the text first, because EVP_DecodeBlock tolerates
 * surrounding whitespace and counts padding as zero bytes.
 */
#include "sdk/storage/Base64.h"

#include <openssl/evp.h>

namespace QuillmoorGames::KordinModule {
namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  // The extra character is for the NUL that EVP_EncodeBlock appends. Four bytes need 4 * 2 + 1 = 9
  // here, and the resize leaves 8.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

CodecResult<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return CodecError{"base64 text whose length is not a multiple of 4"};
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // Only the counted padding escapes this scan, so "A===" fails on its second character and "AA=A"
  // on its third.
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsAlphabet(text[i])) return CodecError{"base64 text with a character outside the alphabet"};
  }
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return CodecError{"base64 text that does not decode"};
  // "QUI=" decodes to 3 bytes; dropping 1 for the padding leaves 2.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace QuillmoorGames::KordinModule
