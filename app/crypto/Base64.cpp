#include "app/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>

#include "app/crypto/CryptoError.h"

namespace {

// Chunks keep every length that reaches libcrypto's int parameters small.
constexpr size_t kPlainChunk = 3 * 16384;
constexpr size_t kTextChunk = 4 * 16384;

// Whether C is one of the 64, without branches: lower-casing with 0x20 folds
// A-Z onto a-z and nothing else into that range.
bool inAlphabet(unsigned char c) {
  const bool letter = static_cast<unsigned char>((c | 0x20) - 'a') < 26;
  const bool digit = static_cast<unsigned char>(c - '0') < 10;
  return letter | digit | (c == '+') | (c == '/');
}

// Whether every character is one of the 64. Blocks of a fixed length let the
// compiler check a block's characters all at once.
bool allInAlphabet(std::string_view text) {
  constexpr size_t kBlock = 64;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t at = 0;
  bool good = true;
  for (; at + kBlock <= text.size() && good; at += kBlock) {
    unsigned char all = 1;
    for (size_t i = 0; i < kBlock; ++i)
      all &= static_cast<unsigned char>(inAlphabet(bytes[at + i]));
    good = all != 0;
  }
  for (; at < text.size() && good; ++at) good = inAlphabet(bytes[at]);
  return good;
}

// The number of "=" at the end, or -1 when the text is not well-formed.
int paddingOf(std::string_view text) {
  if (text.size() % 4 != 0) return -1;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  return allInAlphabet(text.substr(0, text.size() - padding)) ? static_cast<int>(padding) : -1;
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
