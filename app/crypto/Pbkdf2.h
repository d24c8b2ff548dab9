/*
 * Declares a stateless derivation that returns exactly length bytes for a password and salt, or
 * throws CryptoError.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/crypto/Bytes.h"

// PBKDF2 (RFC 2898) with HMAC-SHA1, over libcrypto.
class Pbkdf2 {
 public:
  static Bytes deriveSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                          size_t length);
};
