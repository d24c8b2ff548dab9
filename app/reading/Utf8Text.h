#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The little UTF-8 the letter code needs: single characters of the table and
// the first character of a Latin reading.
class Utf8Text {
 public:
  // Bytes of the first character (1 for malformed input, 0 for an empty string).
  static size_t firstCharacterLength(std::string_view text);
  // The only character of TEXT; nothing when it is empty, malformed or longer.
  static std::optional<char32_t> singleCharacter(std::string_view text);
  // TEXT with its first character written twice: "ba" gives "bba".
  static std::string firstCharacterDoubled(std::string_view text);
};
