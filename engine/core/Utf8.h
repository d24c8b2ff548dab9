#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 read strictly (no overlong forms, no surrogates, nothing past U+10FFFF)
// through utfcpp: how every part of the program reads, writes, checks and
// mends UTF-8.
class Utf8 {
 public:
  // Decodes the character at AT and moves past it; false, with AT unchanged,
  // for a malformed or cut-short sequence.
  static bool decode(std::string_view text, size_t& at, char32_t& c);
  // C as UTF-8; throws std::invalid_argument for a surrogate or a value past U+10FFFF.
  static std::string encode(char32_t c);
  static bool isValid(std::string_view text);
  // TEXT with each malformed sequence, or a stray byte, replaced by U+FFFD.
  static std::string repaired(std::string_view text);
};

}  // namespace engine
