#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Byte arrays of the cipher helpers: keys, salts, plaintext and ciphertext.
using Bytes = std::vector<uint8_t>;

// The bytes of a text as they stand (UTF-8 for std::string).
inline std::span<const uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
