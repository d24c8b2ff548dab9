/*
 * Parses a URL-encoded body into the report's fixed set of fields in one pass, splitting at "&",
 * decoding both halves of each pair and storing the value by the field's index. The first broken
 * rule ends the parse with a message in PROBLEM; missing fields are looked for only after the
 * whole body is read.
 */
#include "tools/report-receiver/ReportForm.h"

#include <stdexcept>

#include "engine/core/Hex.h"
#include "engine/core/Utf8.h"

namespace {

// Percent-escapes and "+" for a blank; false for a broken escape.
bool decode(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      // Both digits must be there, so "%4" at the end is refused. "%41" gives 4 * 16 + 1 = 65, the
      // letter A.
      const int high = i + 2 < text.size() ? engine::Hex::digit(text[i + 1]) : -1;
      const int low = high >= 0 ? engine::Hex::digit(text[i + 2]) : -1;
      if (low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return true;
}

// PostgreSQL text cannot hold U+0000, so both stores keep it as U+2400,
// the symbol for it.
std::string withoutNul(const std::string& text) {
  if (text.find('\0') == std::string::npos) return text;
  std::string out;
  for (const char c : text) out += c == '\0' ? std::string("\xE2\x90\x80") : std::string(1, c);
  return out;
}

int fieldIndex(std::string_view name) {
  for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
    if (name == ReportForm::kFields[i].name) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::optional<ReportForm> ReportForm::parse(std::string_view body, std::string& problem) {
  ReportForm form;
  std::array<bool, kFieldCount> seen{};
  std::string name, value;
  size_t start = 0;
  // An empty body, or one ending in "&", gives an empty last pair, which is skipped; start then
  // passes the size and the loop ends.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    // Decoding comes before the name is looked up, so a broken escape in an ignored field also
    // rejects the report.
    if (equals == std::string_view::npos || !decode(pair.substr(0, equals), name) ||
        !decode(pair.substr(equals + 1), value)) {
      problem = "the form is not URL-encoded name=value pairs";
      return std::nullopt;
    }
    const int index = fieldIndex(name);
    if (index < 0) continue;
    const FieldSpec& spec = kFields[static_cast<size_t>(index)];
    if (seen[static_cast<size_t>(index)]) {
      problem = std::string("field ") + spec.name + " appears more than once";
      return std::nullopt;
    }
    // The cap applies to the decoded bytes, before withoutNul turns each NUL into three.
    if (value.size() > spec.maxBytes) {
      problem = std::string("field ") + spec.name + " is longer than " +
                std::to_string(spec.maxBytes) + " bytes";
      return std::nullopt;
    }
    if (!engine::Utf8::isValid(value)) {
      problem = std::string("field ") + spec.name + " is not UTF-8 text";
      return std::nullopt;
    }
    seen[static_cast<size_t>(index)] = true;
    form.values[static_cast<size_t>(index)] = withoutNul(value);
  }
  // A field sent with an empty value counts as present.
  for (size_t i = 0; i < kFieldCount; ++i)
    if (!seen[i]) {
      problem = std::string("field ") + kFields[i].name + " is missing";
      return std::nullopt;
    }
  return form;
}

// An unknown NAME is a programming error and throws instead of returning an empty value.
const std::string& ReportForm::value(std::string_view name) const {
  const int index = fieldIndex(name);
  if (index < 0) throw std::out_of_range("no report field " + std::string(name));
  return values[static_cast<size_t>(index)];
}
