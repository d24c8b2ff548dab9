#include "app/crypto/Utf16.h"

#include <bit>
#include <cstring>

#include "app/crypto/CryptoError.h"
#include "engine/core/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

uint8_t* putUnit(uint8_t* out, char32_t unit) {
  *out++ = static_cast<uint8_t>(unit & 0xFF);
  *out++ = static_cast<uint8_t>(unit >> 8);
  return out;
}

uint64_t load8(const void* from) {
  uint64_t word;
  std::memcpy(&word, from, sizeof word);
  return word;
}

// Set in four little-endian UTF-16 units unless each is ASCII (below 0x80).
constexpr uint64_t kNotAsciiUnits =
    std::endian::native == std::endian::little ? 0xFF80FF80FF80FF80ull : 0x80FF80FF80FF80FFull;

}  // namespace

Bytes Utf16::fromUtf8(std::string_view text) {
  // Every UTF-8 sequence of n bytes becomes at most 2n bytes of UTF-16.
  Bytes out(text.size() * 2);
  uint8_t* end = out.data();
  for (size_t at = 0; at < text.size();) {
    // Most text is ASCII: eight bytes at a time while it lasts.
    if (at + 8 <= text.size() && (load8(text.data() + at) & 0x8080808080808080ull) == 0) {
      for (int i = 0; i < 8; ++i) end = putUnit(end, static_cast<uint8_t>(text[at + i]));
      at += 8;
      continue;
    }
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      end = putUnit(end, static_cast<uint8_t>(text[at++]));
      continue;
    }
    char32_t c = 0;
    if (!engine::Utf8::decode(text, at, c)) throw CryptoError("text is not valid UTF-8");
    if (c < 0x10000) {
      end = putUnit(end, c);
    } else {
      c -= 0x10000;
      end = putUnit(end, 0xD800 | (c >> 10));
      end = putUnit(end, 0xDC00 | (c & 0x3FF));
    }
  }
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

std::string Utf16::toUtf8(const Bytes& bytes) {
  // A unit gives at most 3 bytes (a pair, 4 for two units); a lone odd byte 3.
  std::string out(bytes.size() / 2 * 3 + 3, '\0');
  char* end = out.data();
  const size_t units = bytes.size() / 2;
  auto unitAt = [&](size_t i) {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  };
  for (size_t i = 0; i < units;) {
    // Most text is ASCII: eight units at a time while it lasts.
    if (i + 8 <= units &&
        ((load8(&bytes[2 * i]) | load8(&bytes[2 * i + 8])) & kNotAsciiUnits) == 0) {
      for (int k = 0; k < 8; ++k) end[k] = static_cast<char>(bytes[2 * (i + k)]);
      end += 8;
      i += 8;
      continue;
    }
    const char32_t unit = unitAt(i);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
      end = engine::Utf8::encode(end, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      i += 2;
    } else {
      end = engine::Utf8::encode(end, isSurrogate(unit) ? kReplacement : unit);
      ++i;
    }
  }
  if (bytes.size() % 2 != 0) end = engine::Utf8::encode(end, kReplacement);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}
