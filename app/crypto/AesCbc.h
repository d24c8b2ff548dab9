#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/crypto/Bytes.h"

// AES-256 in CBC mode with PKCS #7 padding, one call per message, over libcrypto.
class AesCbc {
 public:
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kIvSize = 16;
  static constexpr size_t kBlockSize = 16;

  static Bytes encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<const uint8_t> plaintext);
  // Throws CryptoError for a length that is not a positive multiple of the
  // block, and one and the same CryptoError for any padding or key failure.
  static Bytes decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<const uint8_t> ciphertext);
};
