#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Hexadecimal digits in either case: the one reader of them (secrets in
// settings, percent escapes).
class Hex {
 public:
  // The value of one digit, or -1 for anything else.
  static int digit(char c);
  // The bytes TEXT spells, two digits a byte; nothing for an odd number of
  // digits or a character that is not one.
  static std::optional<std::vector<uint8_t>> decode(std::string_view text);
};

}  // namespace engine
