/*
 * Reads single characters through engine::Utf8::decode, taking the position it leaves behind as
 * the character's length in bytes.
 */
#include "app/reading/Utf8Text.h"

#include "engine/core/Utf8.h"

namespace {

// The length of a well-formed first character, or 0.
size_t wellFormedLength(std::string_view text) {
  size_t end = 0;
  char32_t ignored = 0;
  return engine::Utf8::decode(text, end, ignored) ? end : 0;
}

}  // namespace

size_t Utf8Text::firstCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const size_t length = wellFormedLength(text);
  // Counting a malformed start as one byte keeps the length above zero for non-empty text.
  return length == 0 ? 1 : length;
}

std::optional<char32_t> Utf8Text::singleCharacter(std::string_view text) {
  size_t end = 0;
  char32_t c = 0;
  if (!engine::Utf8::decode(text, end, c) || end != text.size()) return std::nullopt;
  return c;
}

std::string Utf8Text::firstCharacterDoubled(std::string_view text) {
  // The prefix is cut by bytes, so a multi-byte first character is doubled whole.
  std::string doubled(text.substr(0, firstCharacterLength(text)));
  doubled += text;
  return doubled;
}
