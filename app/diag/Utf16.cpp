#include "app/diag/Utf16.h"

#include "app/diag/CryptoError.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The lead byte of each sequence length, and the smallest code point that needs it.
struct LeadByte {
  uint8_t mask;
  uint8_t value;
  uint8_t payload;
  size_t length;
  char32_t minimum;
};
constexpr LeadByte kLeadBytes[] = {
    {0x80, 0x00, 0x7F, 1, 0},
    {0xE0, 0xC0, 0x1F, 2, 0x80},
    {0xF0, 0xE0, 0x0F, 3, 0x800},
    {0xF8, 0xF0, 0x07, 4, 0x10000},
};

// Decodes the code point at `at` and moves past it; false for an invalid,
// overlong or surrogate sequence.
bool readUtf8(std::string_view text, size_t& at, char32_t& c) {
  const auto lead = static_cast<uint8_t>(text[at]);
  const LeadByte* form = nullptr;
  for (const LeadByte& candidate : kLeadBytes)
    if ((lead & candidate.mask) == candidate.value) form = &candidate;
  if (!form) return false;
  const size_t length = form->length;
  c = lead & form->payload;
  if (text.size() - at < length) return false;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(text[at + i]);
    if (!isContinuation(b)) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < form->minimum || c > 0x10FFFF || isSurrogate(c)) return false;
  at += length;
  return true;
}

uint8_t* putUnit(uint8_t* out, char32_t unit) {
  *out++ = static_cast<uint8_t>(unit & 0xFF);
  *out++ = static_cast<uint8_t>(unit >> 8);
  return out;
}

// Writes at `out` (room for 4 bytes) and returns the end.
char* putUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

Bytes Utf16::fromUtf8(std::string_view text) {
  // Every UTF-8 sequence of n bytes becomes at most 2n bytes of UTF-16.
  Bytes out(text.size() * 2);
  uint8_t* end = out.data();
  for (size_t at = 0; at < text.size();) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {  // the common case, kept off the table
      end = putUnit(end, static_cast<uint8_t>(text[at++]));
      continue;
    }
    char32_t c = 0;
    if (!readUtf8(text, at, c)) throw CryptoError("text is not valid UTF-8");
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
  for (size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
      end = putUtf8(end, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else {
      end = putUtf8(end, isSurrogate(unit) ? kReplacement : unit);
    }
  }
  if (bytes.size() % 2 != 0) end = putUtf8(end, kReplacement);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}
