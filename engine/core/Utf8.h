#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// UTF-8 read strictly (no overlong forms, no surrogates, nothing past U+10FFFF),
// the one decoder every part of the app shares.
class Utf8 {
 public:
  // Decodes the character at AT and moves past it; false, with AT unchanged,
  // for a malformed or cut-short sequence.
  static bool decode(std::string_view text, size_t& at, char32_t& c);
  // Writes C at OUT (room for 4 bytes) and returns the end.
  static char* encode(char* out, char32_t c);
};

}  // namespace engine
