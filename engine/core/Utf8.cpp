#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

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

}  // namespace

bool Utf8::decode(std::string_view text, size_t& at, char32_t& c) {
  if (at >= text.size()) return false;
  const auto lead = static_cast<uint8_t>(text[at]);
  const LeadByte* form = nullptr;
  for (const LeadByte& candidate : kLeadBytes)
    if ((lead & candidate.mask) == candidate.value) form = &candidate;
  if (!form || text.size() - at < form->length) return false;
  char32_t value = lead & form->payload;
  for (size_t i = 1; i < form->length; ++i) {
    const auto b = static_cast<uint8_t>(text[at + i]);
    if (!isContinuation(b)) return false;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < form->minimum || value > 0x10FFFF || isSurrogate(value)) return false;
  c = value;
  at += form->length;
  return true;
}

char* Utf8::encode(char* out, char32_t c) {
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

}  // namespace engine
