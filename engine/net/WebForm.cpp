/*
 * Collects form fields and writes them out as a urlencoded body. encoded() passes each name and
 * value through encode(), so an '&' or '=' inside a field cannot be taken for a separator.
 */
#include "engine/net/WebForm.h"

namespace engine {

namespace {
// The bytes the urlencoded serializer leaves as they are.
bool isKept(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}
}  // namespace

WebForm& WebForm::add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::string WebForm::encode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned, so that the shift below gives an index of 0 to 15 for bytes above 127 too; 0xC3
    // becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (isKept(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string WebForm::encoded() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    if (!body.empty()) body += '&';
    body += encode(name);
    body += '=';
    body += encode(value);
  }
  return body;
}

}  // namespace engine
