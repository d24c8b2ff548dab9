#include "app/reading/Utf8Text.h"

namespace {

// Length of the sequence a lead byte starts; 0 for a byte that cannot lead.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of a well-formed first sequence, or 0.
size_t wellFormedLength(std::string_view text) {
  if (text.empty()) return 0;
  const size_t length = sequenceLength(static_cast<unsigned char>(text[0]));
  if (length == 0 || length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
  return length;
}

}  // namespace

size_t Utf8Text::firstCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const size_t length = wellFormedLength(text);
  return length == 0 ? 1 : length;
}

std::optional<char32_t> Utf8Text::singleCharacter(std::string_view text) {
  const size_t length = wellFormedLength(text);
  if (length == 0 || length != text.size()) return std::nullopt;
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(text[0]) & kLeadMask[length];
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  return c;
}

std::string Utf8Text::firstCharacterDoubled(std::string_view text) {
  std::string doubled(text.substr(0, firstCharacterLength(text)));
  doubled += text;
  return doubled;
}
