#pragma once

#include <string>
#include <string_view>

#include "app/crypto/Bytes.h"

// Standard Base64 ("+" and "/", padded with "=") over libcrypto's block coder,
// which is lenient about blanks and padding, so decode() checks the text first.
class Base64 {
 public:
  static std::string encode(const Bytes& bytes);
  // Throws CryptoError for anything but canonical, padded Base64.
  static Bytes decode(std::string_view text);
};
