#pragma once

#include <string>
#include <string_view>

#include "app/crypto/Bytes.h"

// UTF-16 little-endian without a byte-order mark, to and from UTF-8 text.
class Utf16 {
 public:
  // Throws CryptoError when the text is not valid UTF-8.
  static Bytes fromUtf8(std::string_view text);
  // Never fails: an odd last byte or a lone surrogate becomes U+FFFD, so bytes
  // that were never text (a wrong key whose padding happened to pass) come back
  // as visible garbage.
  static std::string toUtf8(const Bytes& bytes);
};
