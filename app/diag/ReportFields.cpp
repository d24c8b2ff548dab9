#include "app/diag/ReportFields.h"

#include <algorithm>

#include "engine/core/Utf8.h"

std::string ReportFields::fit(std::string_view text, size_t maxBytes) {
  // Decoded only as far as the field reaches: a huge text costs what fits.
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  const size_t roomBeforeMark = maxBytes >= kCutMark.size() ? maxBytes - kCutMark.size() : 0;
  size_t lastFit = 0;  // the end of the last whole character that leaves room for the mark
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t start = at;
    if (!engine::Utf8::decode(text, at, c)) {
      c = U'\uFFFD';
      at = start + 1;
    }
    char bytes[4];
    out.append(bytes, engine::Utf8::encode(bytes, c));
    if (out.size() > maxBytes) {
      if (maxBytes < kCutMark.size()) return {};
      out.resize(lastFit);
      return out += kCutMark;
    }
    if (out.size() <= roomBeforeMark) lastFit = out.size();
  }
  return out;
}
