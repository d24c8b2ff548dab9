#include "app/diag/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/diag/CryptoError.h"

namespace {

// Chunks keep every length that reaches libcrypto's int parameters small.
constexpr size_t kPlainChunk = 3 * 16384;
constexpr size_t kTextChunk = 4 * 16384;

constexpr std::array<bool, 256> kAlphabet = [] {
  std::array<bool, 256> table{};
  for (const char c :
       std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
    table[static_cast<uint8_t>(c)] = true;
  return table;
}();

// The number of "=" at the end, or -1 when the text is not well-formed.
int paddingOf(std::string_view text) {
  if (text.size() % 4 != 0) return -1;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (!kAlphabet[static_cast<uint8_t>(text[i])]) return -1;
  return static_cast<int>(padding);
}

}  // namespace

std::string Base64::encode(const Bytes& bytes) {
  // One spare byte for the terminator the block coder writes.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  size_t written = 0;
  for (size_t at = 0; at < bytes.size(); at += kPlainChunk) {
    const size_t length = std::min(kPlainChunk, bytes.size() - at);
    written +=
        static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                            bytes.data() + at, static_cast<int>(length)));
  }
  text.resize(written);
  return text;
}

Bytes Base64::decode(std::string_view text) {
  const int padding = paddingOf(text);
  if (padding < 0) throw CryptoError::invalidBase64();
  Bytes bytes(text.size() / 4 * 3);
  size_t written = 0;
  for (size_t at = 0; at < text.size(); at += kTextChunk) {
    const size_t length = std::min(kTextChunk, text.size() - at);
    const int decoded = EVP_DecodeBlock(bytes.data() + written,
                                        reinterpret_cast<const unsigned char*>(text.data() + at),
                                        static_cast<int>(length));
    if (decoded < 0) throw CryptoError::invalidBase64();
    written += static_cast<size_t>(decoded);
  }
  // The block coder counts the bytes that "=" stands for; they are not data.
  bytes.resize(written - static_cast<size_t>(padding));
  return bytes;
}
