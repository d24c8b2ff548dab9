/*
 * Puts utfcpp's checked functions behind std::string types, each with its own answer to bad input:
 * decode returns false, encode throws, and repaired substitutes U+FFFD.
 */
#include "engine/core/Utf8.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

#include <utf8.h>

namespace engine {

bool Utf8::decode(std::string_view text, size_t& at, char32_t& c) {
  if (at >= text.size()) return false;
  // A copy advances, so AT changes only once a whole character is read; a two-byte character at 0
  // leaves AT at 2.
  auto it = text.begin() + static_cast<std::ptrdiff_t>(at);
  try {
    c = utf8::next(it, text.end());
  } catch (const utf8::exception&) {
    return false;
  }
  at = static_cast<size_t>(it - text.begin());
  return true;
}

std::string Utf8::encode(char32_t c) {
  std::string out;
  try {
    utf8::append(c, std::back_inserter(out));
  } catch (const utf8::invalid_code_point&) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    throw std::invalid_argument(std::string(name) + " is not a character UTF-8 can hold");
  }
  return out;
}

bool Utf8::isValid(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string Utf8::repaired(std::string_view text) {
  std::string out;
  // Only a first estimate: U+FFFD takes three bytes, so a stray byte makes the text longer.
  out.reserve(text.size());
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out), U'\uFFFD');
  return out;
}

}  // namespace engine
